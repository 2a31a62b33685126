#pragma once

#include "AssetList.h"

// The four enemy kinds (goblin runner, armoured shield bearer, flying imp, ghost lady), their
// animations, the shield and the gas; every frame puts the figure in its body box at its anchor.
class EnemyArt {
public:
    static void registerAll(AssetList& list);
};
