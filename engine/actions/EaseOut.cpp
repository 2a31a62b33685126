/*
 * Raises progress to the inverse of the rate: with rate 2, 0.25 gives 0.5.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>([&](EaseOut& e) {
        e.rate_ = rate;
        return e.initWithAction(action);
    });
}

float EaseOut::ease(float t) const {
    // Rate 0 has no inverse and runs linearly.
    return rate_ == 0 ? t : std::pow(t, 1.0f / rate_);
}

}  // namespace engine
