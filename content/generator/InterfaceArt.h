#pragma once

#include "AssetList.h"

// Every menu picture without baked-in text: the heads-up bar, result and pause panels, lobby, stage,
// shop, dialog, settings and ranking pieces. Sizes follow the layouts placed on them.
class InterfaceArt {
public:
    static void registerAll(AssetList& list);
};
