#pragma once

#include "AssetList.h"

// The three playable ninjas: every frame of their idle and throw animations, the shop portraits and
// the ranking avatars. They share one body and are told apart by colour and gear.
class CharacterArt {
public:
    static void registerAll(AssetList& list);
};
