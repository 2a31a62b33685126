// Moves the node along a cubic Bézier curve whose points are offsets from the start position.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierConfig.h"

namespace engine {

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Control points relative to the start.
    BezierConfig config_;
    Vec2 start_;
};

}  // namespace engine
