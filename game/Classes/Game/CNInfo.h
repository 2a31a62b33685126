// The player's progress through the four stages of sixty levels, kept in the user-defaults store:
// best score and stars per level, the first-play and record flags, the level last started in
// each stage and the current stage. Every write is flushed at once.
#pragma once

#include <string>

class CNInfo {
public:
    static constexpr int kScenes = 4;
    static constexpr int kLevelsPerScene = 60;

    // "level%d%002d<suffix>" of (scene, level): "level107Score" for stage 2 level 8.
    static std::string levelKey(int scene, int level, const char* suffix);
    static std::string sceneKey(int scene);

    static void setStageIndex(int scene);
    static int getStageIndex();
    static void setLevelIndexOfScene(int scene, int level);
    static int getLevelIndexOfScene(int scene);
    // Note the argument order: level first.
    static int loadStarNumberOfLevel(int level, int scene);
    static int loadHighScoreOfLevel(int level, int scene);
    static void setIsBreakRecord(int scene, int level, bool value);
    static bool isBreakRecord(int scene, int level);
    static void setIsFirstPlay(int scene, int level, bool value);
    static bool isFirstPlay(int scene, int level);
    // "%d-%d" of the 1-based pair: "4-60" for (3, 59).
    static std::string getLevelStr(int scene, int level);

private:
    // Index checks treat the index as unsigned, so negative ones are caught too.
    static void checkScene(int scene, const char* function, int line);
    static void checkLevel(int level, const char* function, int line);
};

// First-launch defaults of the progress store; a later launch keeps what is stored.
void CNInitArchieveData();
