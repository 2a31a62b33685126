#pragma once

#include "AssetList.h"

// The full list of files the game can ask for, gathered from every art and sound family.
class AssetCatalog {
public:
    static AssetList build();
};
