#pragma once

#include "AssetList.h"

// Pictures that carry words, in English and in the Chinese and Japanese variants the game looks
// for next to them ("help/help.png", "help/help-zh.png", "help/help-ja.png"), and the pictures
// that sit under the game's own labels, which get the same three names.
class TextArt {
public:
    static void registerAll(AssetList& list);
    // The settings' "AIM GUIDE" caption, in the four languages ("-zh", "-ja", "-ko").
    static void registerAimGuide(AssetList& list);
};
