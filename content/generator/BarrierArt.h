#pragma once

#include "AssetList.h"

// Glass, wood, stone and iron barriers and the rotary boards, each at the size of its body.
class BarrierArt {
public:
    static void registerAll(AssetList& list);
};
