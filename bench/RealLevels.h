// The benchmarks' real levels: the 240 generated level files with the game's own resources, set
// up as the simulator sets up a headless play (private data folder, silent sound, animations).
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CNHeadlessPlay.h"
#include "LevelLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"

namespace RealLevels {

constexpr int STAGES = 4;
constexpr int LEVELS_PER_STAGE = 60;
constexpr int COUNT = STAGES * LEVELS_PER_STAGE;
// As the simulator starts its clock: timers read the same every run.
constexpr double START_TIME = CNHeadlessPlay::START_TIME;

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

// The game's resources, silent sound and a fresh data folder of its own under /tmp named
// `folder`.
inline void prepare(const std::string& folder) {
    const std::string data = (std::filesystem::temp_directory_path() / folder).string() + "/";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    CNHeadlessPlay::useDataFolder(data);
    CNHeadlessPlay::useResources(resourcesDir());
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    CNHeadlessPlay::startRepeatablePlay(1);
}

struct Level {
    int stage = 0;
    int index = 0;
    int bodies = -1;  // in its world once built
    std::string name() const { return RealLevels::name(stage, index); }
    std::string file() const { return levelsDir() + "/" + name() + ".plist"; }
};

// Every level file built once (after prepare()), those whose worlds hold the most bodies first;
// equals stay in the game's order.
inline std::vector<Level> byBodies() {
    std::vector<Level> all;
    for (int i = 0; i < COUNT; ++i) {
        Level level;
        level.stage = i / LEVELS_PER_STAGE;
        level.index = i % LEVELS_PER_STAGE;
        {
            engine::RefPtr<LevelLayer> layer =
                LevelLayer::createLevelFromFile(level.stage, level.index, level.file());
            if (layer && layer->getWorld()) level.bodies = layer->getWorld()->GetBodyCount();
        }
        engine::AutoreleasePool::getInstance()->clear();
        all.push_back(level);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Level& a, const Level& b) { return a.bodies > b.bodies; });
    return all;
}

}  // namespace RealLevels
