/*
 * Derives opacity from progress alone, ignoring what the node had before.
 */
#include "engine/actions/FadeIn.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>([&](FadeIn& a) { return a.initWithDuration(duration); });
}

void FadeIn::update(float t) {
    // Rounds to nearest: t = 0.5 gives 127.5, stored as 128.
    if (target_) target_->setOpacity(static_cast<std::uint8_t>(std::lround(255 * t)));
}

}  // namespace engine
