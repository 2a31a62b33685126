#pragma once

#include "AssetList.h"

// What moves or frames the stages: the train, the airship, twinkling stars, the hall's lamps, the
// playfield's walls and the aiming marks.
class DecorArt {
public:
    static void registerAll(AssetList& list);
};
