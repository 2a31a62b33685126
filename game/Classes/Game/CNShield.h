// The shield held by a shield bearer; it is knocked off by hits and blasts, falls and fades.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNEnemy;

class CNShield : public PhysicsSprite {
public:
    // direction 3 holds it on the bearer's right, any other on the left (mirrored).
    static CNShield* create(b2World& world, const engine::Vec2& position, int direction);

    void update(float dt) override;
    // Knocked off its bearer: it falls, is pushed and spins (omega rad/s, random sense). A shield
    // already hit is left alone.
    void knockOff(const b2Vec2& impulse, float omega);

    void removeSelf();

    CNEnemy* getEnemy() const { return enemy; }
    void setEnemy(CNEnemy* bearer) { enemy = bearer; }
    bool isHit() const { return hit; }
    void setHit(bool value) { hit = value; }
    bool isLocked() const { return locked; }
    void setLocked(bool value) { locked = value; }
    bool isFading() const { return fading; }

private:
    CNEnemy* enemy = nullptr;  // a sibling in the level layer, not owned
    bool hit = false;
    bool fading = false;
    bool locked = false;
    bool lastHit = false;
};
