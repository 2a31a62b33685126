// The benchmarks' level: the arena fixture (decoration, a companion, walls to rebound from) built
// headless in a scene, with a private data folder.
#pragma once

#include <filesystem>
#include <string>

#include "CNHeadlessPlay.h"
#include "LevelLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"

// Builds the arena level and runs its first frame; `folder` names the data folder under /tmp.
inline LevelLayer* startArenaLevel(const std::string& folder, engine::HeadlessDriver& driver) {
    const std::string data = (std::filesystem::temp_directory_path() / folder).string() + "/";
    std::filesystem::create_directories(data);
    CNHeadlessPlay::useDataFolder(data);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(VEXMOOR_SOURCE_DIR) +
                                                      "/tests/fixtures/levels/arena");
    LevelLayer* layer = LevelLayer::createLevel(0, 0);
    CNHeadlessPlay::runLevel(layer);
    driver.runFrame();
    return layer;
}

// Leaves the engine as it was before the level.
inline void endArenaLevel() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}
