// The runner: patrols left and right, turning at back flags.
#pragma once

#include "CNEnemy.h"

class CNEnemy1 : public CNEnemy {
public:
    static CNEnemy1* create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                            bool fast);
};
