// The stab: a heavy blade that falls under gravity, rebounds almost without loss and ends after
// its eighth rebound or when something stops it. It never explodes.
#pragma once

#include "CNBoomerang.h"

class CNStab : public CNBoomerang {
public:
    static constexpr float kSpeed = 10;
    static constexpr unsigned kLastRebound = 7;

    static CNStab* create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim);

    void update(float dt) override;
};
