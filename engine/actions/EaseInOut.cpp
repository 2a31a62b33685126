/*
 * Joins a power curve and its mirror image at the middle: with rate 2, 0.25 gives 0.125 and 0.75
 * gives 0.875.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>([&](EaseInOut& e) {
        e.rate_ = rate;
        return e.initWithAction(action);
    });
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
