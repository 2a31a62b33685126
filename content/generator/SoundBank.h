#pragma once

#include <functional>
#include <string>

#include "AssetList.h"
#include "Synth.h"

// Every sound effect the game plays, synthesised: clicks, rebounds, breaks, blasts, cries, throws.
// The file's extension decides whether it is written as WAV or as MP3.
class SoundBank {
public:
    static void registerAll(AssetList& list);

    // Registers one sound of the given length built by recipe.
    static void add(AssetList& list, const std::string& name, double seconds,
                    std::function<void(Synth&)> recipe, bool loop = false);
};
