// A static piece of scenery: circle, rectangle, triangle or slope, drawn from its stage's set.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNTerrain : public PhysicsSprite {
public:
    // The piece must be in the terrain table; `angle` in degrees clockwise as drawn.
    static CNTerrain* create(b2World& world, const std::string& image, const engine::Vec2& position,
                             int angle, int shape, int variant);

    int getShape() const { return shape; }
    int getVariant() const { return variant; }

private:
    int shape = 0;
    int variant = 0;
};
