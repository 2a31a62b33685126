/*
 * Plays one inner action several times by mapping the overall progress to a round and a progress
 * within it. update finishes each round due with progress 1 and stop, then restarts the inner
 * action on the same target.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>([&](Repeat& r) { return r.initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    // Zero rounds are refused, so times_ is at least 1 after a successful init.
    if (!action || times == 0) return false;
    inner_ = action;
    times_ = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void Repeat::stop() {
    // Between rounds and after the last one the inner action is already stopped, so the flag
    // avoids a second stop.
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    double d = inner_->getDuration();
    double now = static_cast<double>(t) * duration_;
    // Rounds whose end has been reached: finish them and start the next.
    unsigned reached = times_;
    // With 3 rounds of 2 seconds, t 0.5 gives now 3 and one round reached; the second then gets
    // progress 0.5. A zero-length inner action keeps reached at times_, so its rounds finish in
    // one update.
    if (t < 1 && d > 0) reached = static_cast<unsigned>(std::floor((now + TIME_EPSILON) / d));
    while (completed_ < reached && completed_ < times_) {
        inner_->update(1);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (!target_) return;
        if (completed_ < times_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
    }
    if (completed_ < times_ && d > 0) {
        double within = now - completed_ * d;
        inner_->update(static_cast<float>(std::max(0.0, within / d)));
    }
}

}  // namespace engine
