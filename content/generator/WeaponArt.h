#pragma once

#include "AssetList.h"
#include "Canvas.h"

// The thrown weapons, the explosive, the gun's carriage and barrel and the weapon-bar icons; the
// small drawing helpers are shared with the characters, who hold the same weapons.
class WeaponArt {
public:
    static void registerAll(AssetList& list);

    // Drawn centred on (x, y), pointing along angle (radians, cairo orientation).
    static void dart(Canvas& c, double x, double y, double angle, double scale);
    static void bomb(Canvas& c, double x, double y, double r, bool spark);
    static void stab(Canvas& c, double x, double y, double angle, double scale);
};
