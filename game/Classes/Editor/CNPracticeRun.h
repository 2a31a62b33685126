// A level file played for practice in the real level scene: the editor's Play and `--play FILE`.
// Which stage's look and thresholds it gets comes from its name when it is a shipped level's
// ("level104.plist" is stage 2 level 5), else from the editor's file beside it ("NAME.json":
// stage, slot or custom thresholds); the editor's Play gives its own.
#pragma once

#include <string>

#include "LevelLayer.h"

namespace engine {
class Scene;
}

class CNPracticeRun {
public:
    // Stage and level (0-based) of a "level%d%02d.plist" name; false for any other name.
    static bool slotOfFileName(const std::string& path, int* stage, int* level);
    // What the editor's "NAME.json" beside `path` says: its stage (1-4), slot level (1-60) and
    // custom thresholds, each where present and sound; false when there is no such file.
    static bool slotOfSidecar(const std::string& path, int* stage, int* level,
                              CNLevelStarInfoTable::Thresholds* thresholds, bool* custom);
    // A scene holding the practice level, its stars counted against `thresholds` when given; null
    // when the layer could not be made.
    static engine::Scene* scene(const std::string& file, int stage, int level, LevelLayer::PracticeEnd end,
                                const CNLevelStarInfoTable::Thresholds* thresholds = nullptr);
    // `--play FILE`: the file is played again after every end, each outcome told on standard
    // output and to the event trace (notification "practice.won" or "practice.lost").
    static engine::Scene* standalone(const std::string& file);
    // "practice.won", "practice.lost" or "practice.left".
    static const char* notificationFor(const LevelLayer::PracticeOutcome& outcome);
};
