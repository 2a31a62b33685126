#include "AssetCatalog.h"

#include "BarrierArt.h"
#include "TerrainArt.h"

AssetList AssetCatalog::build() {
    AssetList list;
    TerrainArt::registerAll(list);
    BarrierArt::registerAll(list);
    return list;
}
