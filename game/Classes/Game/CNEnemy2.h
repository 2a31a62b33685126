// The shield bearer: never moves; variant 1 carries a shield, variant 2 and more also a cover.
#pragma once

#include "CNEnemy.h"

class CNEnemy2 : public CNEnemy {
public:
    static CNEnemy2* create(b2World& world, const engine::Vec2& position, int variant, bool mirrored);
};
