#include "AssetCatalog.h"

#include "BarrierArt.h"
#include "CharacterArt.h"
#include "EffectArt.h"
#include "EnemyArt.h"
#include "InterfaceArt.h"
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
    EnemyArt::registerAll(list);
    EffectArt::registerAll(list);
    InterfaceArt::registerAll(list);
    return list;
}
