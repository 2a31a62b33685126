// The benchmarks' level: the arena fixture (decoration, a companion, walls to rebound from) built
// headless in a scene, with a private data folder.
#pragma once

#include <filesystem>
#include <string>

#include "LevelLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/SHCacheManager.h"

// Builds the arena level and runs its first frame; `folder` names the data folder under /tmp.
inline LevelLayer* startArenaLevel(const std::string& folder, engine::HeadlessDriver& driver) {
    const std::string data = (std::filesystem::temp_directory_path() / folder).string() + "/";
    std::filesystem::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(data);
    files->setPopupNotify(false);
    files->setResourceRoot(std::string(VEXMOOR_SOURCE_DIR) + "/tests/fixtures/levels/arena");
    engine::UserDefault::getInstance()->resetForTests();
    SHSupports::SHCacheManager::shareManager()->setCachePath(data);

    LevelLayer* layer = LevelLayer::createLevel(0, 0);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, 0, LevelLayer::kLayerTag);
    engine::Director::getInstance()->runWithScene(scene);
    driver.runFrame();
    return layer;
}

// Leaves the engine as it was before the level.
inline void endArenaLevel() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}
