// A level file played for practice in the real level scene: the editor's Play and `--play FILE`.
// Which stage's look and thresholds it gets comes from its name when it is a shipped level's
// ("level104.plist" is stage 2 level 5); any other file plays as given by the caller.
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
    // A scene holding the practice level; null when the layer could not be made.
    static engine::Scene* scene(const std::string& file, int stage, int level, LevelLayer::PracticeEnd end);
    // `--play FILE`: the file is played again after every end, each outcome told on standard
    // output and to the event trace (notification "practice.won" or "practice.lost").
    static engine::Scene* standalone(const std::string& file);
    // "practice.won", "practice.lost" or "practice.left".
    static const char* notificationFor(const LevelLayer::PracticeOutcome& outcome);
};
