/*
 * Moves a node along a curve of offsets added to the position read at start. Each update works
 * from that start, not from the previous frame, so other moves made meanwhile are overwritten.
 */
#include "engine/actions/BezierBy.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>([&](BezierBy& a) { return a.initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    config_ = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        // Progress above 1, which EaseElasticOut can pass on, stays at the end point instead of
        // extending the curve.
        target_->setPosition(start_ + config_.endPosition);
        return;
    }
    float x = cubic(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
    float y = cubic(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

}  // namespace engine
