/*
 * Raises progress to a power: with rate 2, half the time covers a quarter of the way.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>([&](EaseIn& e) {
        e.rate_ = rate;
        return e.initWithAction(action);
    });
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace engine
