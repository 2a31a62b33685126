// A colour with alpha, channels 0..1 (particle files carry colours this way).
#pragma once

#include <algorithm>

#include "engine/core/Color4B.h"

namespace engine {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Channels are clamped to 0..1 and rounded.
    Color4B toColor4B() const {
        auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace engine
