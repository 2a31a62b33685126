// The playfield wall: an invisible element whose static body has four edges round the playfield.
#pragma once

#include "PhysicsSprite.h"

class CNWall : public PhysicsSprite {
public:
    static CNWall* create(b2World& world);
};
