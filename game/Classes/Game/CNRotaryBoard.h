// A board turning for ever about its centre at 45 degrees a second (kinematic: nothing moves it).
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNRotaryBoard : public PhysicsSprite {
public:
    // size 0..3; direction 0 turns counter-clockwise on screen, anything else clockwise.
    static CNRotaryBoard* create(b2World& world, const engine::Vec2& position, int size, int direction);

    void update(float dt) override;

    int getSize() const { return size; }
    int getDirection() const { return direction; }

private:
    int size = 0;
    int direction = 0;
};
