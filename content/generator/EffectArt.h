#pragma once

#include "AssetList.h"

// Cages with their companion, the explosion, smoke and protection bubble animations, the busy
// spinner, the score-bubble digits and the particle textures.
class EffectArt {
public:
    static void registerAll(AssetList& list);
};
