/*
 * Makes the icons of the weapon bar and maps a weapon kind to its picture.
 */
#include "CNWeaponIcon.h"

#include "CNPlaceholder.h"
#include "engine/core/RefPtr.h"

CNWeaponIcon* CNWeaponIcon::create(const std::string& image, int kind) {
    return engine::createAutoreleased<CNWeaponIcon>([&](CNWeaponIcon& icon) {
        // imageForKind() gives an empty name for an unknown kind; such an icon is still made and
        // keeps its kind, only without a picture.
        if (image.empty()) {
            icon.init();
        } else {
            CNPlaceholder::initSprite(&icon, image, engine::Size(24, 24));
        }
        icon.kind = kind;
        return true;
    });
}

std::string CNWeaponIcon::imageForKind(int kind) {
    switch (kind) {
        case 0:
            return "game/game_weapon_one.png";
        case 1:
            return "game/game_weapon_tri.png";
        case 2:
            return "game/game_weapon_bomb.png";
        case 3:
            return "game/game_weapon_stab.png";
        default:
            return {};
    }
}
