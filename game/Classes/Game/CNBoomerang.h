// A dart: flies at a constant 15 m/s, rebounds off walls and solid pieces until its limit and
// takes the thrower's flags (2 explodes where it ends, 4 passes through barriers).
#pragma once

#include "CNWeapon.h"

class CNBoomerang : public CNWeapon {
public:
    static constexpr int EXPLOSIVE = 2;
    static constexpr int PENETRATING = 4;
    static constexpr float kSpeed = 15;

    // `aim` in points (any length); null without a world.
    static CNBoomerang* create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim,
                               unsigned maxRebounds, int characterFlags);
    // The velocity of a weapon thrown along `aim`: its direction at `speed`, or the aim itself
    // times the speed when it is too short to have a direction.
    static b2Vec2 launchVelocity(const engine::Vec2& aim, float speed);

    void update(float dt) override;

    bool isPenetrating() const { return (flags & PENETRATING) != 0; }
};
