// Rotates the node to an angle in degrees (clockwise), the short way round.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace engine
