/*
 * Builds one list by letting the art and sound families add their entries to the same AssetList in
 * turn. The list keeps that order and AssetWriter's threads claim entries from the front, so what
 * is registered early also starts early; moving a call changes when its files are made.
 */
#include "AssetCatalog.h"

#include "BarrierArt.h"
#include "CharacterArt.h"
#include "DecorArt.h"
#include "EffectArt.h"
#include "EnemyArt.h"
#include "InterfaceArt.h"
#include "MusicBank.h"
#include "SoundBank.h"
#include "FontSheets.h"
#include "ParticleFiles.h"
#include "TextArt.h"
#include "WeaponArt.h"
#include "SceneArt.h"
#include "TerrainArt.h"

AssetList AssetCatalog::build() {
    AssetList list;
    // The long encodes first, so the worker threads finish together.
    MusicBank::registerAll(list);
    SoundBank::registerAll(list);
    TerrainArt::registerAll(list);
    BarrierArt::registerAll(list);
    SceneArt::registerAll(list);
    DecorArt::registerAll(list);
    WeaponArt::registerAll(list);
    CharacterArt::registerAll(list);
    EnemyArt::registerAll(list);
    EffectArt::registerAll(list);
    InterfaceArt::registerAll(list);
    TextArt::registerAll(list);
    TextArt::registerAimGuide(list);
    FontSheets::registerAll(list);
    ParticleFiles::registerAll(list);
    return list;
}
