#pragma once

#include "AssetList.h"

// The four stage backdrops (night sky, hall, desert with its far sky, starry night) and their grounds.
class SceneArt {
public:
    static void registerAll(AssetList& list);
};
