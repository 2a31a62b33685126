/*
 * Shapes progress as a shrinking sine wave around 1.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>([&](EaseElasticOut& e) {
        // ease divides by the period, so it must be positive.
        e.period_ = period > 0 ? period : 0.3f;
        return e.initWithAction(action);
    });
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    const float pi = 3.14159265358979f;
    // This shift makes the sine -1 at t = 0, so the curve begins at 0.
    float s = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * pi * 2 / period_) + 1;
}

}  // namespace engine
