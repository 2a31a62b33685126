// The gas enemy: variant 1 patrols horizontally, 2 vertically, any other stands.
#pragma once

#include "CNEnemy.h"

class CNEnemy3 : public CNEnemy {
public:
    static CNEnemy3* create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                            bool fast);

protected:
    // Shared with CNEnemy4, which only has another body box.
    bool initGasEnemy(b2World& world, const engine::Vec2& position, int enemyType, int variant, bool mirrored,
                      bool fast, const engine::Size& standInSize);
};
