// A bomb: thrown (mode 0: falls and spins, explodes on its third rebound) or fired by a gun as a
// shell (mode 1: flies straight, explodes on its first). It ends in a blast either way.
#pragma once

#include "CNWeapon.h"

class CNBomb : public CNWeapon {
public:
    static constexpr int THROWN = 0;
    static constexpr int SHELL = 1;
    static constexpr float kSpeed = 10;

    static CNBomb* create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim,
                          int mode);

    void update(float dt) override;

    bool isShell() const { return flags == SHELL; }
};
