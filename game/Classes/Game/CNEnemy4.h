// The small gas enemy: moves like CNEnemy3 with a taller, narrower body.
#pragma once

#include "CNEnemy3.h"

class CNEnemy4 : public CNEnemy3 {
public:
    static CNEnemy4* create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                            bool fast);
};
