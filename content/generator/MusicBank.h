#pragma once

#include "AssetList.h"

// The music: the looping lobby tune and the short level-start, win and lose jingles.
class MusicBank {
public:
    static void registerAll(AssetList& list);
};
