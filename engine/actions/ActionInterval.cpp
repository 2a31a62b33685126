/*
 * Accumulates frame time and turns it into the progress that step hands to update.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::progressFor(double elapsed) const {
    // With a duration of 0, an elapsed 0 returns here, before the division.
    if (elapsed + TIME_EPSILON >= duration_) return 1;
    return static_cast<float>(std::max(0.0, elapsed / duration_));
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progressFor(elapsed_));
}

bool ActionInterval::isDone() const {
    // Same tolerance as progressFor, so the step that delivers progress 1 also ends the action.
    return elapsed_ + TIME_EPSILON >= duration_;
}

}  // namespace engine
