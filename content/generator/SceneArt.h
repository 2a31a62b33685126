#pragma once

#include "AssetList.h"

// The four stage backdrops with their grounds and decorations (airship and stars, hall lamps,
// desert sky and train, starry night), the playfield frame and the aiming marks.
class SceneArt {
public:
    static void registerAll(AssetList& list);
};
