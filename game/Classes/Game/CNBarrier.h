// A block of glass, wood, stone or iron (node tag 4). Glass is static; the others fall, tumble
// and are pushed by blasts. Breakable pieces break once something marks them hit.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNBarrier : public PhysicsSprite {
public:
    static constexpr int TAG = 4;

    // The piece must be in the barrier table; `angle` in degrees clockwise as drawn.
    static CNBarrier* create(b2World& world, const engine::Vec2& position, int angle, int material,
                             int variant);

    // Follows its body; a breakable piece that was hit breaks and leaves the level.
    void update(float dt) override;
    void removeSelf();

    int getMaterial() const { return material; }
    int getVariant() const { return variant; }
    bool isBreakable() const { return breakable; }
    bool isCrate() const { return crate; }
    bool isHit() const { return hit; }
    void setHit(bool value) { hit = value; }

private:
    int material = 0;
    int variant = 0;
    bool breakable = false;
    bool crate = false;
    bool hit = false;
};
