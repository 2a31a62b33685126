#pragma once

#include "AssetList.h"

// The static terrain pieces of the four stages: circles, rectangles, triangles and slopes, each
// drawn at exactly the size of its physics shape (slopes follow their vertex tables).
class TerrainArt {
public:
    static void registerAll(AssetList& list);
};
