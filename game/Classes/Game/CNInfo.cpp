/*
 * Keeps the player's progress as single values in the user-defaults store, each under a key made
 * from the stage and level numbers. The setters check their indexes, write and flush; the getters
 * of stage and level values check theirs and fall back on a default. CNInitArchieveData fills the
 * store once, with the same defaults, and marks it as filled. Saved progress is found only by the
 * exact key text, so changing a key format loses it.
 */
#include "CNInfo.h"

#include <cstdio>

#include "CNCommon.h"
#include "engine/io/UserDefault.h"

namespace {
engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}
}  // namespace

std::string CNInfo::levelKey(int scene, int level, const char* suffix) {
    char key[96];
    // The level is padded to two digits, so its place in the key is fixed for every level up to
    // 59: (0, 5) with "Star" gives "level005Star".
    std::snprintf(key, sizeof key, "level%d%02d%s", scene, level, suffix);
    return key;
}

std::string CNInfo::sceneKey(int scene) {
    char key[48];
    std::snprintf(key, sizeof key, "scene%dCurrentLevel", scene);
    return key;
}

void CNInfo::checkScene(int scene, const char* function, int line) {
    // As unsigned, -1 becomes a huge number and fails the same test. The limit is kScenes - 1 and
    // has to change with it. The check only reports; it does not correct the index or tell the
    // caller.
    if (static_cast<unsigned>(scene) > 3) CNReportAssert(CN_SOURCE_COMMON, function, line);
}

void CNInfo::checkLevel(int level, const char* function, int line) {
    // The limit is kLevelsPerScene - 1, tested in the same way as the stage.
    if (static_cast<unsigned>(level) > 59) CNReportAssert(CN_SOURCE_COMMON, function, line);
}

void CNInfo::setStageIndex(int scene) {
    checkScene(scene, "setStageIndex", 276);
    store()->setIntegerForKey("currentStageIndex", scene);
    store()->flush();
}

int CNInfo::getStageIndex() {
    return store()->getIntegerForKey("currentStageIndex", 0);
}

void CNInfo::setLevelIndexOfScene(int scene, int level) {
    checkScene(scene, "setLevelIndexOfScene", 262);
    checkLevel(level, "setLevelIndexOfScene", 263);
    store()->setIntegerForKey(sceneKey(scene), level);
    store()->flush();
}

int CNInfo::getLevelIndexOfScene(int scene) {
    checkScene(scene, "getLevelIndexOfScene", 256);
    return store()->getIntegerForKey(sceneKey(scene), 0);
}

int CNInfo::loadStarNumberOfLevel(int level, int scene) {
    checkScene(scene, "loadStarNumberOfLevel", 246);
    checkLevel(level, "loadStarNumberOfLevel", 247);
    return store()->getIntegerForKey(levelKey(scene, level, "Star"), 0);
}

int CNInfo::loadHighScoreOfLevel(int level, int scene) {
    checkScene(scene, "loadHighScoreOfLevel", 237);
    checkLevel(level, "loadHighScoreOfLevel", 238);
    return store()->getIntegerForKey(levelKey(scene, level, "Score"), 0);
}

void CNInfo::setIsBreakRecord(int scene, int level, bool value) {
    checkScene(scene, "setIsBreakRecord", 323);
    checkLevel(level, "setIsBreakRecord", 324);
    // The getter and CNInitArchieveData use this same spelling; all three must agree, or the flag
    // is not found again.
    store()->setBoolForKey(levelKey(scene, level, "IsBreadRecord"), value);
    store()->flush();
}

bool CNInfo::isBreakRecord(int scene, int level) {
    checkScene(scene, "isBreakRecord", 315);
    checkLevel(level, "isBreakRecord", 316);
    // A level with nothing stored reads as true, just as after the first-launch fill.
    return store()->getBoolForKey(levelKey(scene, level, "IsBreadRecord"), true);
}

void CNInfo::setIsFirstPlay(int scene, int level, bool value) {
    checkScene(scene, "setIsFirstPlay", 304);
    checkLevel(level, "setIsFirstPlay", 305);
    store()->setBoolForKey(levelKey(scene, level, "IsFirstPlay"), value);
    store()->flush();
}

bool CNInfo::isFirstPlay(int scene, int level) {
    checkScene(scene, "isFirstPlay", 296);
    checkLevel(level, "isFirstPlay", 297);
    return store()->getBoolForKey(levelKey(scene, level, "IsFirstPlay"), true);
}

std::string CNInfo::getLevelStr(int scene, int level) {
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", scene + 1, level + 1);
    return text;
}

void CNInitArchieveData() {
    engine::UserDefault* s = store();
    // The mark of an earlier fill; going on would wipe the scores and stars already earned.
    if (s->getBoolForKey("isExisted", false)) return;
    for (int scene = 0; scene < CNInfo::kScenes; ++scene) {
        for (int level = 0; level < CNInfo::kLevelsPerScene; ++level) {
            s->setIntegerForKey(CNInfo::levelKey(scene, level, "Score"), 0);
            s->setIntegerForKey(CNInfo::levelKey(scene, level, "Star"), 0);
            s->setBoolForKey(CNInfo::levelKey(scene, level, "IsFirstPlay"), true);
            s->setBoolForKey(CNInfo::levelKey(scene, level, "IsBreadRecord"), true);
        }
        s->setIntegerForKey(CNInfo::sceneKey(scene), 0);
    }
    s->setIntegerForKey("currentStageIndex", 0);
    // Set after the defaults, so that the mark goes in only once they are all there. The single
    // flush then covers the whole fill: 4 values for each of 240 levels, 4 stage entries, the
    // current stage and this mark, 966 in all.
    s->setBoolForKey("isExisted", true);
    s->flush();
}
