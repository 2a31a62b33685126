#pragma once

#include "AssetList.h"

// The six particle effects (spark, glass and wood splinters, cover burst, gun fire, result stars):
// their plist settings and their particle textures, which sit next to them.
class ParticleFiles {
public:
    static void registerAll(AssetList& list);
};
