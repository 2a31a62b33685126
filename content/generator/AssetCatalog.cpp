#include "AssetCatalog.h"

#include "BarrierArt.h"
#include "CharacterArt.h"
#include "WeaponArt.h"
#include "SceneArt.h"
#include "TerrainArt.h"

AssetList AssetCatalog::build() {
    AssetList list;
    TerrainArt::registerAll(list);
    BarrierArt::registerAll(list);
    SceneArt::registerAll(list);
    WeaponArt::registerAll(list);
    CharacterArt::registerAll(list);
    return list;
}
