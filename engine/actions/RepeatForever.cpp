/*
 * Drives an interval action through its own step and restarts it on the same target whenever it is
 * done. There is no overall progress here, as isDone stays false and the loop ends through stop.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/core/RefPtr.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>([&](RepeatForever& r) { return r.initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    inner_->step(dt);
    // A zero-length round would loop forever within one frame; it runs once per frame instead.
    int guard = 0;
    while (target_ && inner_->isDone() && guard++ < 1000) {
        // Measured before the stop and restart, while inner_ still holds the finished round's
        // time. A 1 second round at 1.2 seconds passes 0.2 on to the next.
        double overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (overshoot <= ActionInterval::TIME_EPSILON || inner_->getDuration() <= 0) break;
        inner_->step(static_cast<float>(overshoot));
    }
}

}  // namespace engine
