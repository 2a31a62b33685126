/*
 * Derives opacity from progress alone, so a half-transparent node first jumps to nearly opaque.
 */
#include "engine/actions/FadeOut.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>([&](FadeOut& a) { return a.initWithDuration(duration); });
}

void FadeOut::update(float t) {
    // At t = 0.25 this is 191.25, stored as 191.
    if (target_) target_->setOpacity(static_cast<std::uint8_t>(std::lround(255 * (1 - t))));
}

}  // namespace engine
