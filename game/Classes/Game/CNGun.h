// A gun on a carriage whose barrel swings back and forth; each weapon hit makes it fire a shell.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNGun : public PhysicsSprite {
public:
    // `angle` in degrees clockwise as drawn; the variant sets the barrel's swing time.
    static CNGun* create(b2World& world, const engine::Vec2& position, int angle, int variant);
    // Seconds for one half swing of the barrel: 4, 6 or 1.
    static float swingTime(int variant);

    // Fires one shell for each weapon hit.
    void update(float dt) override;
    void emitShell();

    bool isFire() const { return fire; }
    void setFire(bool value) { fire = value; }
    engine::Sprite* getBarrel() const { return barrel; }
    int getVariant() const { return variant; }

private:
    bool fire = false;
    int variant = 0;
    engine::Sprite* barrel = nullptr;  // child
};
