// A box of TNT (node tag 5): set off by a weapon or a nearby blast, it explodes after its fuse.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNExplosive : public PhysicsSprite {
public:
    static constexpr int TAG = 5;

    static CNExplosive* create(b2World& world, const engine::Vec2& position);

    // Burns down its fuse once ignited, then explodes.
    void update(float dt) override;
    void removeSelf();

    bool isIgnited() const { return ignited; }
    void setIgnited(bool value) { ignited = value; }
    int getFuse() const { return fuse; }
    void setFuse(int frames) { fuse = frames; }

private:
    bool ignited = false;
    int fuse = 0;
};
