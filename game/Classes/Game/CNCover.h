// The protective bubble in front of a shield bearer: it stops falling blocks and keeps darts and
// stabs off its bearer until broken.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNEnemy;

class CNCover : public PhysicsSprite {
public:
    // Sits this far below its bearer.
    static constexpr float kDrop = 10;

    // At the cover's own position (already below the bearer).
    static CNCover* create(b2World& world, const engine::Vec2& position);

    // Once broken it bursts and leaves; its bearer stays protected a moment longer.
    void update(float dt) override;
    void removeSelf();

    CNEnemy* getEnemy() const { return enemy; }
    void setEnemy(CNEnemy* bearer) { enemy = bearer; }
    bool isBroken() const { return broken; }
    void setBroken(bool value) { broken = value; }

private:
    CNEnemy* enemy = nullptr;  // a sibling in the level layer, not owned
    bool broken = false;
};
