/*
 * Builds a scene around a practice level and, for standalone play, chains one run to the next.
 * standalone() takes the slot from the file's name or, failing that, from the sidecar, and hands
 * scene() a callback. When a run ends, that callback prints the outcome, posts the notification
 * and calls standalone() again for the replacement scene, so name and sidecar are looked at afresh
 * for each run.
 */
#include "CNPracticeRun.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>

#include "CNEditorLayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"

bool CNPracticeRun::slotOfFileName(const std::string& path, int* stage, int* level) {
    const std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    int s = 0, l = 0;
    char rest[8] = {};
    // For "level104.plist" the fields read 1, 04 and ".plist", giving stage 1 and level 4. The
    // length of 14 is 5 + 3 + 6, which refuses shorter numbers and longer endings; %7s leaves room
    // for the terminator in rest.
    if (name.size() != 14 || std::sscanf(name.c_str(), "level%1d%2d%7s", &s, &l, rest) != 3) return false;
    if (std::string(rest) != ".plist" || s < 0 || s > 3 || l < 0 || l > 59) return false;
    *stage = s;
    *level = l;
    return true;
}

// Values that are absent or out of range leave stage, level and thresholds as the caller set them,
// so the caller must initialise them. custom is written only once the file has parsed to an
// object.
bool CNPracticeRun::slotOfSidecar(const std::string& path, int* stage, int* level,
                                  CNLevelStarInfoTable::Thresholds* thresholds, bool* custom) {
    std::ifstream in(CNEditorLayer::sidecarOf(path), std::ios::binary);
    Json::Value root;
    Json::CharReaderBuilder reader;
    std::string errors;
    if (!in || !Json::parseFromStream(reader, in, &root, &errors) || !root.isObject()) return false;
    const Json::Value& s = root["stage"];
    if (s.isInt() && s.asInt() >= 1 && s.asInt() <= 4) *stage = s.asInt() - 1;
    const Json::Value& l = root["level"];
    if (l.isInt() && l.asInt() >= 1 && l.asInt() <= 60) *level = l.asInt() - 1;
    const Json::Value& t = root["thresholds"];
    *custom = t.isArray() && t.size() == 2 && t[0].isInt() && t[1].isInt() && t[0].asInt() >= 0 &&
              t[1].asInt() >= 0;
    if (*custom) *thresholds = CNLevelStarInfoTable::Thresholds{t[0].asInt(), t[1].asInt()};
    return true;
}

engine::Scene* CNPracticeRun::scene(const std::string& file, int stage, int level,
                                    LevelLayer::PracticeEnd end,
                                    const CNLevelStarInfoTable::Thresholds* thresholds) {
    engine::Scene* scene = engine::Scene::create();
    LevelLayer* layer = LevelLayer::createPractice(stage, level, file, std::move(end));
    if (!scene || !layer) return nullptr;
    if (thresholds) layer->setStarThresholds(*thresholds);
    scene->setName("LevelScene");
    scene->addChild(layer, 0, LevelLayer::kLayerTag);
    return scene;
}

// Leaving is checked first, so a run that was left is never reported as won or lost.
const char* CNPracticeRun::notificationFor(const LevelLayer::PracticeOutcome& outcome) {
    if (outcome.left) return "practice.left";
    return outcome.won ? "practice.won" : "practice.lost";
}

engine::Scene* CNPracticeRun::standalone(const std::string& file) {
    int stage = 0, level = 0;
    CNLevelStarInfoTable::Thresholds marks{0, 0};
    bool custom = false;
    // The sidecar is not consulted when the name gives a slot. If neither source helps, the run
    // uses stage 0, level 0 and no custom marks.
    if (!slotOfFileName(file, &stage, &level)) slotOfSidecar(file, &stage, &level, &marks, &custom);
    // file is captured by value because the callback runs after this call has returned.
    LevelLayer::PracticeEnd again = [file](const LevelLayer::PracticeOutcome& outcome) {
        std::printf("%s: %s, score %d, %d stars\n", file.c_str(),
                    outcome.left  ? "left"
                    : outcome.won ? "won"
                                  : "lost",
                    outcome.score, outcome.stars);
        std::fflush(stdout);
        engine::NotificationCenter::getInstance()->postNotification(notificationFor(outcome));
        // The level starts over; leaving it with back or pause ends the run as a window's close
        // would not, so it starts over too: a practice file has nowhere else to go.
        if (engine::Scene* next = standalone(file)) engine::Director::getInstance()->replaceScene(next);
    };
    return scene(file, stage, level, again, custom ? &marks : nullptr);
}
