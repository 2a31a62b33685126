// An action spread over its duration: each step adds the frame's time and calls update(t) with
// the progress 0..1. Subclasses only implement update (and startWithTarget to read the start
// state). Progress reaches exactly 1 on the frame whose accumulated time reaches the duration,
// so a 1.2 s action at 60 frames a second ends on its 72nd step, float rounding notwithstanding.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Time differences below this count as equal (far below one frame).
    static constexpr double TIME_EPSILON = 1e-4;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

    // Progress for an elapsed time: 0..1, exactly 1 once the duration is reached.
    float progressFor(double elapsed) const;

protected:
    double elapsed_ = 0;
};

}  // namespace engine
