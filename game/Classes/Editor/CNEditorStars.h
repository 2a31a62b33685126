// The star thresholds a level in the editor is played and proven with: a level slot's (the
// editor's stage, a level 1 to 60), or "custom", two marks typed in. A button beside the weapon
// list shows them and opens a small panel: the arrows step through the slots and "Custom", and a
// press on a mark types a mark of one's own (digits, Delete or Backspace, Return). They are kept in
// the file beside the level, and a custom level's proven solution stores them.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "CNLevelStarInfoTable.h"
#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

class CNEditorStars : public engine::Node {
public:
    static constexpr int kLevels = 60;
    // Marks of more digits are no score a level can reach.
    static constexpr std::size_t kMaxDigits = 7;

    // `changed` runs after every change the designer makes.
    static CNEditorStars* create(std::function<void()> changed);

    // The stage whose slots the arrows step through.
    void setStage(int stage);
    void setLevel(int level);
    void setCustom(int twoStars, int threeStars);
    bool isCustom() const { return custom; }
    int getLevel() const { return level; }
    CNLevelStarInfoTable::Thresholds thresholds() const;
    // The marks as the simulator's --thresholds takes them: empty for a slot's own.
    std::vector<int> customMarks() const;

    bool isOpen() const;
    void toggle();
    void close();
    bool isTyping() const { return typing >= 0; }
    // A press in the editor's points: true when the button or the open panel took it.
    bool press(const engine::Vec2& at);
    // A key while a mark is typed: digits, "delete" and "return"; true when taken.
    bool key(const std::string& key);
    // The back key while a mark is typed takes its last digit; true when taken.
    bool erase();

    // "level" (1-based) or "thresholds" ([two, three]) of the file beside the level.
    void read(const Json::Value& sidecar);
    void write(Json::Value& sidecar) const;

    // Middles of the button and of the panel's parts, in the editor's points.
    static engine::Vec2 buttonCenter();
    static engine::Vec2 previousCenter();
    static engine::Vec2 nextCenter();
    static engine::Vec2 markCenter(int mark);

private:
    bool initWithHandler(std::function<void()> changed);
    // Draws the button, and the panel when it is open, from the state.
    void show();
    void changedByHand();
    static engine::Rect buttonRect();
    static engine::Rect panelRect();
    static engine::Rect markRect(int mark);

    std::function<void()> changed;
    int stage = 0;
    int level = 0;
    bool custom = false;
    bool open = false;
    int marks[2] = {0, 0};
    int typing = -1;           // the mark being typed
    bool typedAfresh = false;  // the next digit replaces the mark
};
