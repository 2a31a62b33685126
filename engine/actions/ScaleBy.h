// Multiplies the node's scale by the given factors over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float factorX_ = 1, factorY_ = 1;
};

}  // namespace engine
