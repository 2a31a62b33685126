// The benchmarks' real levels: the 240 generated level files with the game's own resources, set
// up as the simulator sets up a headless play (private data folder, animations loaded once).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "CNCommon.h"
#include "GameApp.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/MessageBox.h"
#include "supports/SHCacheManager.h"

namespace RealLevels {

constexpr int STAGES = 4;
constexpr int LEVELS_PER_STAGE = 60;
constexpr int COUNT = STAGES * LEVELS_PER_STAGE;

inline std::string levelsDir() {
    return std::string(VEXMOOR_SOURCE_DIR) + "/content/levels";
}
inline std::string resourcesDir() {
    return VEXMOOR_RESOURCES;
}

// "level000" for stage 0, level 0.
inline std::string name(int stage, int index) {
    char text[32];
    std::snprintf(text, sizeof text, "level%d%02d", stage, index);
    return text;
}

// The game's resources and a fresh data folder of its own under /tmp named `folder`.
inline void prepare(const std::string& folder) {
    const std::string data = (std::filesystem::temp_directory_path() / folder).string() + "/";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(data);
    files->setResourceRoot(resourcesDir());
    files->setResourceDirectory("iphone");
    files->setPopupNotify(false);
    engine::UserDefault::getInstance()->resetForTests();
    SHSupports::SHCacheManager::shareManager()->setCachePath(data);
    engine::Clock::setNow(1767225600.0);
    engine::Random::shared()->setSeed(1);
    engine::MessageBox::clear();
    CNLoadAnimation(g_ninja0_ani);
    CNLoadAnimation(g_ninja1_ani);
    CNLoadAnimation(g_ninja2_ani);
    CNLoadAnimation(g_animations);
}

}  // namespace RealLevels
