// Moves the node along a cubic Bézier curve given in the parent's coordinates.
#pragma once

#include "engine/actions/BezierBy.h"

namespace engine {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

}  // namespace engine
