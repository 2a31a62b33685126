/*
 * Turns a node from its rotation at start towards end_, using a signed difference fixed in
 * startWithTarget.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>([&](RotateTo& a) { return a.initWithDuration(duration, degrees); });
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    end_ = degrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both angles folded into [0, 360) and the difference into [-180, 180): the short way round.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // fmod keeps the sign of its first argument, so -90 becomes 270 here.
    if (start_ < 0) start_ += 360;
    diff_ = std::fmod(end_, 360.0f) - start_;
    // From 350 to 10 the difference is -340, which becomes 20, so the node ends at 370. Exactly
    // 180 becomes -180.
    if (diff_ >= 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

}  // namespace engine
