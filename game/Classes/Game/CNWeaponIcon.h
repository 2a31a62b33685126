// One weapon of the level's weapon bar: its kind (0 single dart, 1 triple dart, 2 bomb, 3 stab)
// and its picture. The bar's icons are thrown in order.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class CNWeaponIcon : public engine::Sprite {
public:
    // An empty image gives an icon without a picture (an unknown kind).
    static CNWeaponIcon* create(const std::string& image, int kind);
    // The icon picture of a kind; empty for an unknown kind.
    static std::string imageForKind(int kind);

    int getKind() const { return kind; }

private:
    int kind = 0;
};
