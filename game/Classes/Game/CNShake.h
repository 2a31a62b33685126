// Jitters a node around where it stood when the action started, with an amplitude that falls
// linearly to nothing over the duration (blasts, gun shots, result stars).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Vec2.h"

class CNShake : public engine::ActionInterval {
public:
    static CNShake* create(float duration, float strength, float interval);
    bool initWithDuration(float duration, float strength, float interval);

    void startWithTarget(engine::Node* target) override;
    void update(float progress) override;

    float getStrength() const { return strength; }

private:
    float strength = 0;
    float initialStrength = 0;
    float interval = 0;
    float accumulator = 0;
    engine::Vec2 startPosition;
};
