/*
 * Converts a curve of absolute points into the offsets BezierBy needs, at each start.
 */
#include "engine/actions/BezierTo.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>([&](BezierTo& a) { return a.initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    // Kept apart because starting overwrites config_; a restart elsewhere still aims at the same
    // end.
    absolute_ = config;
    return BezierBy::initWithDuration(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    // Must run first: it sets start_, which the subtractions below use.
    BezierBy::startWithTarget(target);
    // The curve relative to where the node is now.
    config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
    config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

}  // namespace engine
