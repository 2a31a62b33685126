// A level played without a window, set up one way for the simulator, the benchmarks, the
// gameplay tests and the fuzzers: the engine's files and the game's stores in one data folder,
// and, for a play that must repeat exactly, a fixed clock, seeded chance and the animations.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}
class LevelLayer;

class CNHeadlessPlay {
public:
    // 2026-01-01 00:00:00 UTC: timers read the same in every run.
    static constexpr double START_TIME = 1767225600.0;

    // The writable path, the settings store (read afresh) and the cache in `dataDir` (ending in
    // "/"); a missing file shows no box of its own, as at launch.
    static void useDataFolder(const std::string& dataDir);
    // The generated resources under `root`, pictures from its "iphone" folder.
    static void useResources(const std::string& root);
    // The clock at START_TIME, chance from `seed`, the characters' and the level's animations
    // loaded (from the resources in use) and no box shown yet.
    static void startRepeatablePlay(std::uint64_t seed);
    // A scene holding `layer` under its tag, run by the director; null `layer` runs nothing.
    static engine::Scene* runLevel(LevelLayer* layer);
};
