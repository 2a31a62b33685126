// A colour with alpha, one byte per channel.
#pragma once

#include <cstdint>

#include "engine/core/Color3B.h"

namespace engine {

// Adds an alpha byte to the three colour channels and defaults to opaque white. Building from a
// Color3B needs an explicit alpha, and rgb() drops it, so callers must keep alpha themselves
// across that round trip.
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    Color3B rgb() const { return {r, g, b}; }
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

}  // namespace engine
