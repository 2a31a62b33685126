/*
 * Draws the star threshold button and its panel, and turns presses, keys and stored JSON into
 * either a level slot or two custom marks. The drawing holds no state of its own: show() discards
 * the child nodes and builds them again from the fields, so whatever changes a displayed field has
 * to call it. Threshold changes made by press, key and erase go through changedByHand, which also
 * runs the handler, while the setters and read only redraw. A mark is typed only while custom is
 * set, so keys can edit marks directly.
 */
#include "CNEditorStars.h"

#include <cstdio>

#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "supports/SHLanguages.h"

namespace {

const char* const kFont = "Helvetica-Bold";
const engine::Color4B kFace(58, 68, 110, 255);
const engine::Color4B kDark(18, 22, 40, 225);
const engine::Color4B kRim(214, 170, 90, 255);
const engine::Color4B kTyping(255, 226, 90, 255);

std::string tr(const std::string& key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

void addBox(engine::Node* to, const engine::Rect& r, const engine::Color4B& color) {
    if (engine::LayerColor* box = engine::LayerColor::create(color, r.size.width, r.size.height)) {
        box->setPosition(r.origin);
        to->addChild(box);
    }
}

void addText(engine::Node* to, const std::string& text, const engine::Vec2& at, float size,
             const engine::Color3B& color = engine::Color3B(235, 235, 235)) {
    if (engine::Label* label = engine::Label::create(text, kFont, size)) {
        label->setPosition(at);
        label->setColor(color);
        to->addChild(label, 1);
    }
}

bool inside(const engine::Rect& r, const engine::Vec2& p) {
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

}  // namespace

CNEditorStars* CNEditorStars::create(std::function<void()> changed) {
    return engine::createAutoreleased<CNEditorStars>(
        [&changed](CNEditorStars& stars) { return stars.initWithHandler(std::move(changed)); });
}

bool CNEditorStars::initWithHandler(std::function<void()> handler) {
    if (!Node::init()) return false;
    changed = std::move(handler);
    show();
    return true;
}

// Beside the weapon list, under the field's lower edge.
engine::Rect CNEditorStars::buttonRect() {
    return engine::Rect(182, 3, 106, 28);
}

// The panel starts at y 34 and the button ends at 3 + 28 = 31, so a press cannot land in both.
engine::Rect CNEditorStars::panelRect() {
    return engine::Rect(182, 34, 212, 96);
}

// Mark 0 is the two-star box, any other value the three-star one. Both end at y 82, below the
// arrows' press circles, which reach down to 100 - 14 = 86.
engine::Rect CNEditorStars::markRect(int mark) {
    return engine::Rect(mark == 0 ? 216 : 326, 62, 62, 20);
}

engine::Vec2 CNEditorStars::buttonCenter() {
    const engine::Rect r = buttonRect();
    return engine::Vec2(r.getMidX(), r.getMidY());
}

engine::Vec2 CNEditorStars::previousCenter() {
    return engine::Vec2(198, 100);
}

engine::Vec2 CNEditorStars::nextCenter() {
    return engine::Vec2(378, 100);
}

engine::Vec2 CNEditorStars::markCenter(int mark) {
    const engine::Rect r = markRect(mark);
    return engine::Vec2(r.getMidX(), r.getMidY());
}

void CNEditorStars::setStage(int s) {
    stage = s;
    show();
}

// A level outside 0 to 59 is ignored and the current choice stays. A valid one also ends typing,
// because a slot's marks are not edited in place.
void CNEditorStars::setLevel(int l) {
    if (l < 0 || l >= kLevels) return;
    level = l;
    custom = false;
    typing = -1;
    show();
}

void CNEditorStars::setCustom(int twoStars, int threeStars) {
    custom = true;
    marks[0] = twoStars;
    marks[1] = threeStars;
    show();
}

CNLevelStarInfoTable::Thresholds CNEditorStars::thresholds() const {
    if (custom) return CNLevelStarInfoTable::Thresholds{marks[0], marks[1]};
    return CNLevelStarInfoTable::thresholds(stage, level);
}

std::vector<int> CNEditorStars::customMarks() const {
    if (!custom) return {};
    return {marks[0], marks[1]};
}

bool CNEditorStars::isOpen() const {
    return open;
}

void CNEditorStars::toggle() {
    open = !open;
    typing = -1;
    show();
}

void CNEditorStars::close() {
    if (!open) return;
    open = false;
    typing = -1;
    show();
}

void CNEditorStars::changedByHand() {
    show();
    if (changed) changed();
}

// Tries the button first, then the open panel, and returns false for anything else so the caller
// can use the press. A press outside leaves the panel open.
bool CNEditorStars::press(const engine::Vec2& at) {
    if (inside(buttonRect(), at)) {
        toggle();
        return true;
    }
    if (!open || !inside(panelRect(), at)) {
        // A press elsewhere ends the typing; the mark keeps what was typed.
        if (typing >= 0) {
            typing = -1;
            show();
        }
        return false;
    }
    typing = -1;
    // The arrows step through the stage's sixty slots and "Custom" (after the last slot).
    const int step = at.distance(previousCenter()) < 14 ? -1 : at.distance(nextCenter()) < 14 ? 1 : 0;
    if (step != 0) {
        // Custom is position 60 in a ring of 61. From level 0 the left arrow gives (-1 + 61) % 61
        // = 60, Custom; from Custom the right arrow gives (61 + 61) % 61 = 0, the first slot.
        // Without the added 61 the left step would stay at -1, as % keeps the sign in C++.
        const int position = (custom ? kLevels : level) + step;
        const int wrapped = (position + kLevels + 1) % (kLevels + 1);
        if (wrapped == kLevels) {
            // Read before custom is set: afterwards thresholds() would return the old contents of
            // marks, not the slot's values.
            const CNLevelStarInfoTable::Thresholds t = thresholds();
            custom = true;
            marks[0] = t.twoStars;
            marks[1] = t.threeStars;
        } else {
            custom = false;
            level = wrapped;
        }
        changedByHand();
        return true;
    }
    for (int mark = 0; mark < 2; ++mark) {
        if (!inside(markRect(mark), at)) continue;
        // Typing a mark makes the thresholds the level's own, starting from those shown.
        if (!custom) {
            const CNLevelStarInfoTable::Thresholds t = thresholds();
            custom = true;
            marks[0] = t.twoStars;
            marks[1] = t.threeStars;
            changedByHand();
        }
        typing = mark;
        typedAfresh = true;
        show();
        return true;
    }
    // A press on bare panel still counts as taken; the redraw removes the frame of a mark that was
    // being typed.
    show();
    return true;
}

bool CNEditorStars::key(const std::string& name) {
    if (typing < 0) return false;
    int& mark = marks[typing];
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // With 1200 in the mark, the key 5 gives 12005, or just 5 while typedAfresh is set.
        const std::string digits = typedAfresh ? std::string() : std::to_string(mark);
        typedAfresh = false;
        // A mark of seven digits takes no more, though the key still counts as taken. Typing can
        // thus reach 9999999 at most, which std::stoi returns without overflow.
        if (digits.size() >= kMaxDigits) return true;
        mark = std::stoi(digits + name);
        changedByHand();
    } else if (name == "delete") {
        erase();
    } else if (name == "return") {
        typing = -1;
        show();
    }
    // Every other key waits until the typing ends: a letter or an arrow must not edit the field.
    return true;
}

// Integer division drops the last digit: 1200 becomes 120, and 7 becomes 0. With typedAfresh
// cleared, the next digit is appended to what is left.
bool CNEditorStars::erase() {
    if (typing < 0) return false;
    typedAfresh = false;
    marks[typing] /= 10;
    changedByHand();
    return true;
}

// Valid thresholds win over a level when both are present. Otherwise the 1-based level goes
// through setLevel, so 5 selects index 4, while 0 or 61 changes nothing.
void CNEditorStars::read(const Json::Value& sidecar) {
    const Json::Value& given = sidecar.get("thresholds", Json::Value());
    if (given.isArray() && given.size() == 2 && given[0].isInt() && given[1].isInt() &&
        given[0].asInt() >= 0 && given[1].asInt() >= 0) {
        setCustom(given[0].asInt(), given[1].asInt());
        return;
    }
    const Json::Value slot = sidecar.get("level", Json::Value());
    if (slot.isInt()) setLevel(slot.asInt() - 1);
}

// Both keys are removed first, because a leftover "thresholds" would override the level on the
// next read. Other members of the sidecar are kept.
void CNEditorStars::write(Json::Value& sidecar) const {
    sidecar.removeMember("level");
    sidecar.removeMember("thresholds");
    if (custom) {
        Json::Value given(Json::arrayValue);
        given.append(marks[0]);
        given.append(marks[1]);
        sidecar["thresholds"] = given;
    } else {
        sidecar["level"] = level + 1;
    }
}

void CNEditorStars::show() {
    removeAllChildren();
    const CNLevelStarInfoTable::Thresholds t = thresholds();
    char slot[32];
    std::snprintf(slot, sizeof slot, "%d-%d", stage + 1, level + 1);
    const std::string name = custom ? tr("Custom") : slot;
    const std::string values = std::to_string(t.twoStars) + " / " + std::to_string(t.threeStars);
    const engine::Rect button = buttonRect();
    addBox(this, button, open ? kRim : kFace);
    // Dark words on the lit button of an open panel.
    const engine::Color3B words = open ? engine::Color3B(30, 24, 16) : engine::Color3B(235, 235, 235);
    addText(this, "★ " + name, engine::Vec2(button.getMidX(), button.getMidY() + 6), 9, words);
    addText(this, values, engine::Vec2(button.getMidX(), button.getMidY() - 6), 8, words);
    if (!open) return;

    const engine::Rect p = panelRect();
    addBox(this, p, kDark);
    addBox(this, engine::Rect(p.getMinX(), p.getMaxY() - 1.5f, p.size.width, 1.5f), kRim);
    addText(this, tr("Star thresholds"), engine::Vec2(p.getMidX(), p.getMaxY() - 12), 9,
            engine::Color3B(255, 214, 120));
    // The slot or "Custom", between its arrows.
    for (const engine::Vec2& arrow : {previousCenter(), nextCenter()})
        addBox(this, engine::Rect(arrow.x - 11, arrow.y - 9, 22, 18), kFace);
    addText(this, "<", previousCenter(), 10);
    addText(this, ">", nextCenter(), 10);
    addText(this, custom ? tr("Custom") : tr("Level") + " " + slot, engine::Vec2(p.getMidX(), 100), 9);
    const char* const labels[2] = {"★★", "★★★"};
    for (int mark = 0; mark < 2; ++mark) {
        const engine::Rect r = markRect(mark);
        addText(this, labels[mark], engine::Vec2(r.getMinX() - 16, r.getMidY()), 10,
                engine::Color3B(255, 214, 120));
        // The frame is added before the mark's own box and is 1.5 points larger on each side, so
        // only a thin rim of it shows.
        if (typing == mark)
            addBox(this,
                   engine::Rect(r.origin.x - 1.5f, r.origin.y - 1.5f, r.size.width + 3, r.size.height + 3),
                   kTyping);
        addBox(this, r, custom ? engine::Color4B(40, 46, 70, 255) : engine::Color4B(40, 46, 70, 140));
        addText(this, std::to_string(mark == 0 ? t.twoStars : t.threeStars),
                engine::Vec2(r.getMidX(), r.getMidY()), 9,
                custom ? engine::Color3B(255, 255, 255) : engine::Color3B(150, 150, 160));
    }
    addText(this, tr("Press a mark to type your own"), engine::Vec2(p.getMidX(), p.getMinY() + 12), 8,
            engine::Color3B(190, 190, 200));
}
