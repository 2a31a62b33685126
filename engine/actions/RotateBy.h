// Rotates the node by an angle in degrees (clockwise for positive angles).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace engine
