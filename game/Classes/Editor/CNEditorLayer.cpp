/*
 * Runs the editor screen: presses and keys become edits of one level, which the field then shows.
 * Edits go through change(), which records history, drops an outdated proof, marks the work
 * unsaved and refreshes the screen; drags write to the level directly and are turned into one such
 * change when the press ends. Play saves to a scratch file and pushes a practice scene that
 * reports back, while Prove saves a copy, starts the prover and polls it from update(). The stage
 * and the star thresholds live outside the level, in a JSON file beside it.
 */
#include "CNEditorLayer.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CNCommon.h"
#include "CNEditorCatalog.h"
#include "CNLoadingScene.h"
#include "CNPlaceholder.h"
#include "CNPracticeRun.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Scene.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

namespace {

constexpr float kBarHeight = 22;
constexpr float kTop = 320;
constexpr float kSlot = 28;
// How far the rotation knob stands above the element's box. showHandle and ccTouchesBegan both use
// it and must agree, or the knob is not where it is pressed.
constexpr float kHandleReach = 16;
const char* const kFont = "Helvetica-Bold";
// Indexed by the Button enum, so the two orders must match.
const char* const kButtonKeys[CNEditorLayer::BUTTON_COUNT] = {"Elements", "Undo", "Redo",  "Delete", "Grid",
                                                              "Stage",    "Play", "Prove", "Save",   "Exit"};
// Indexed by the weapon kind, 0 to 3, the digit that follows "02" in a weapon's code.
const char* const kWeaponIcons[] = {"game/game_weapon_one.png", "game/game_weapon_tri.png",
                                    "game/game_weapon_bomb.png", "game/game_weapon_stab.png"};

std::string tr(const std::string& key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

engine::Size designSize() {
    return SHPlatform::sharedPlatform()->getDeviceSize();
}

// Tests by opening for reading, so a file that cannot be read counts as absent.
bool fileExists(const std::string& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

engine::Scene* CNEditorLayer::scene(const std::string& file) {
    engine::Scene* scene = engine::Scene::create();
    CNEditorLayer* layer = create(file);
    // If the layer could not be made, the bare scene is returned; if the scene could not, null.
    if (!scene || !layer) return scene;
    scene->setName("EditorScene");
    scene->addChild(layer);
    return scene;
}

CNEditorLayer* CNEditorLayer::create(const std::string& file) {
    return engine::createAutoreleased<CNEditorLayer>(
        [&file](CNEditorLayer& layer) { return layer.initEditor(file); });
}

CNEditorLayer::~CNEditorLayer() {
    engine::KeyInput::clear(keyToken);
}

std::string CNEditorLayer::sidecarOf(const std::string& levelFile) {
    const auto dot = levelFile.find_last_of('.');
    const auto slash = levelFile.find_last_of('/');
    // A dot counts as an extension only after the last slash: "levels/mylevel01.plist" gives
    // "levels/mylevel01.json", while "a.b/level" gives "a.b/level.json".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? levelFile.substr(0, dot) : levelFile) + ".json";
}

bool CNEditorLayer::initEditor(const std::string& path) {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    file = path;
    std::string opened;
    // A path where no file exists yet is kept, and save() will write there.
    if (!file.empty() && fileExists(file)) {
        std::string why;
        if (level.load(file, &why)) {
            opened = tr("Opened") + " " + baseName(file);
        } else {
            // A file that is no level stays as it is: the work goes to a new file.
            opened = why;
            file.clear();
        }
    }
    // A file name that fits a game slot sets the stage first; a valid stage in the sidecar, read
    // next, replaces it.
    if (!file.empty() && CNPracticeRun::slotOfFileName(file, &slotStage, &slotLevel)) stage = slotStage;
    readSidecar();
    stars = CNEditorStars::create([this]() {
        // Other thresholds make the proof tell of another level.
        leaveWarned = false;
        dirty = true;
        clearVerdict();
    });
    stars->setStage(stage);
    stars->setLevel(slotStage >= 0 ? slotLevel : 0);
    stars->read(loadSidecar());
    addChild(stars.get(), 6);

    // The field, the grid and the bar must exist before refresh(), which uses them without a null
    // check.
    field = CNEditorField::create();
    addChild(field.get(), 0);
    buildGrid();
    buildBar();
    palette = CNEditorPalette::create(stage);
    palette->setPosition(engine::Vec2(0, kTop - kBarHeight - CNEditorPalette::kHeight));
    palette->setVisible(false);
    addChild(palette.get(), 5);
    refresh();
    setStatus(opened.empty() ? tr("Drag elements from the palette") : opened);
    SHUtilities::scaleLayerToMiddleBottom(this, designSize());
    return true;
}

void CNEditorLayer::onEnter() {
    Layer::onEnter();
    // Coming back from Play finds the editor where it was; the keys are the editor's again.
    keyToken =
        engine::KeyInput::setReceiver([this](const engine::KeyInput::Press& press) { keyPressed(press); });
}

void CNEditorLayer::onExit() {
    // Gives up the keys while another scene is on top, so keys pressed during Play do not edit the
    // level. onEnter takes them again.
    engine::KeyInput::clear(keyToken);
    Layer::onExit();
}

// --- Building the screen ---

void CNEditorLayer::buildBar() {
    // Backs get tags from 200 and labels from 300, plus the button's number. refresh() and
    // select() find the labels by these tags to dim or rename them.
    bar = engine::Node::create();
    addChild(bar.get(), 6);
    const float width = designSize().width;
    if (engine::LayerColor* strip =
            engine::LayerColor::create(engine::Color4B(18, 22, 40, 230), width, kBarHeight)) {
        strip->setPosition(engine::Vec2(0, kTop - kBarHeight));
        bar->addChild(strip);
    }
    if (engine::LayerColor* rim =
            engine::LayerColor::create(engine::Color4B(214, 170, 90, 255), width, 1.5f)) {
        rim->setPosition(engine::Vec2(0, kTop - kBarHeight - 1.5f));
        bar->addChild(rim);
    }
    // pressButton divides the width in the same way, so what is drawn and what is pressed agree.
    // At a width of 480 each button has 48 points, and the back of button 3 starts at 146 and is
    // 44 wide.
    const float w = width / BUTTON_COUNT;
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        const bool accent = b == PLAY || b == PROVE || b == SAVE;
        engine::LayerColor* back = engine::LayerColor::create(
            accent ? engine::Color4B(206, 120, 40, 255) : engine::Color4B(58, 68, 110, 255), w - 4,
            kBarHeight - 5);
        back->setPosition(engine::Vec2(b * w + 2, kTop - kBarHeight + 2.5f));
        back->setTag(200 + b);
        bar->addChild(back);
        // One line, as wide as the words need: a box would break a long word.
        engine::Label* label = engine::Label::create(tr(kButtonKeys[b]), kFont, 8);
        label->setPosition(buttonCenter(static_cast<Button>(b)));
        label->setTag(300 + b);
        bar->addChild(label, 1);
    }
    // Right of the weapon list and the thresholds' button.
    const float statusLeft = 292;
    status = engine::Label::create("", kFont, 9, engine::Size(width - statusLeft, 28),
                                   engine::Label::HAlignment::RIGHT, engine::Label::VAlignment::CENTER);
    status->setPosition(engine::Vec2(statusLeft + (width - statusLeft) / 2 - 8, 17));
    addChild(status.get(), 6);
}

void CNEditorLayer::buildGrid() {
    gridNode = engine::Node::create();
    addChild(gridNode.get(), 1);
    // A line every fourth step keeps the grid readable; the snap itself is every step.
    const engine::Color4B faint(255, 255, 255, 22);
    for (float x = CNEditorField::kLeft; x <= CNEditorField::kRight; x += kGrid * 4) {
        engine::LayerColor* line =
            engine::LayerColor::create(faint, 0.5f, CNEditorField::kTop - CNEditorField::kBottom);
        line->setPosition(engine::Vec2(x + CN_STD_SCREEN_POSX, CNEditorField::kBottom + CN_STD_SCREEN_POSY));
        gridNode->addChild(line);
    }
    for (float y = CNEditorField::kBottom; y <= CNEditorField::kTop; y += kGrid * 4) {
        engine::LayerColor* line =
            engine::LayerColor::create(faint, CNEditorField::kRight - CNEditorField::kLeft, 0.5f);
        line->setPosition(engine::Vec2(CNEditorField::kLeft + CN_STD_SCREEN_POSX, y + CN_STD_SCREEN_POSY));
        gridNode->addChild(line);
    }
    gridNode->setVisible(gridOn);
}

void CNEditorLayer::buildWeaponBar() {
    // Built again on each refresh, since the number of filled slots and their icons depend on the
    // level.
    if (weaponBar) weaponBar->removeFromParent();
    weaponBar = engine::Node::create();
    addChild(weaponBar.get(), 6);
    if (engine::LayerColor* strip = engine::LayerColor::create(engine::Color4B(18, 22, 40, 200), 176, 32)) {
        strip->setPosition(engine::Vec2(2, 1));
        weaponBar->addChild(strip);
    }
    const std::vector<int> kinds = level.weaponKinds();
    for (std::size_t i = 0; i < CNEditorLevel::kMaxWeapons; ++i) {
        const engine::Vec2 at = weaponSlotCenter(static_cast<int>(i));
        engine::LayerColor* slot = engine::LayerColor::create(
            i < kinds.size() ? engine::Color4B(70, 84, 130, 255) : engine::Color4B(40, 46, 70, 255),
            kSlot - 2, kSlot - 2);
        slot->setPosition(at - engine::Vec2(kSlot / 2 - 1, kSlot / 2 - 1));
        weaponBar->addChild(slot);
        // The range check keeps an unknown kind from reading past the icon table; its slot stays
        // filled but without an icon.
        if (i < kinds.size() && kinds[i] >= 0 && kinds[i] <= 3) {
            if (engine::Sprite* icon =
                    CNPlaceholder::createSprite(kWeaponIcons[kinds[i]], engine::Size(24, 24))) {
                icon->setPosition(at);
                weaponBar->addChild(icon, 1);
            }
        } else if (i == kinds.size()) {
            // Only the first free slot gets the plus, because pressWeaponBar appends there and
            // ignores the free slots after it.
            engine::Label* plus = engine::Label::create("+", kFont, 16);
            plus->setPosition(at);
            weaponBar->addChild(plus, 1);
        }
    }
    // Shipped levels may hold more than the five the list shows.
    if (kinds.size() > CNEditorLevel::kMaxWeapons) {
        engine::Label* more =
            engine::Label::create("+" + std::to_string(kinds.size() - CNEditorLevel::kMaxWeapons), kFont, 10);
        // Slot 5 is the place just past the last shown slot: 20 + 5 * 31 = 175, pulled back by 6
        // to x 169.
        more->setPosition(weaponSlotCenter(5) + engine::Vec2(-6, 0));
        weaponBar->addChild(more, 1);
    }
}

engine::Vec2 CNEditorLayer::buttonCenter(Button button) const {
    const float w = designSize().width / BUTTON_COUNT;
    return engine::Vec2(button * w + w / 2, kTop - kBarHeight / 2);
}

engine::Vec2 CNEditorLayer::weaponSlotCenter(int slot) const {
    // Slots are 31 points apart: slot 0 is centred at x 20, slot 1 at x 51. Drawing and pressing
    // both use this.
    return engine::Vec2(20 + slot * (kSlot + 3), 17);
}

// --- State ---

void CNEditorLayer::refresh() {
    // Undo, redo or a deletion may have shortened the level. An index past its end is dropped
    // first, because showHandle() reads the element at it.
    if (selected >= static_cast<int>(level.elements().size())) selected = -1;
    field->show(level, stage);
    // show() drew its outlines with the field's earlier selection, so the current one is handed
    // over afterwards.
    field->setSelected(selected);
    buildWeaponBar();
    showHandle();
    auto dim = [this](Button b, bool on) {
        if (engine::Node* label = bar->getChildByTag(300 + b)) label->setOpacity(on ? 255 : 90);
    };
    dim(UNDO, history.canUndo());
    dim(REDO, history.canRedo());
    dim(DELETE, selected >= 0);
    if (auto* label = dynamic_cast<engine::Label*>(bar->getChildByTag(300 + GRID)))
        label->setString(tr("Grid") + (gridOn ? " ✓" : ""));
    if (auto* label = dynamic_cast<engine::Label*>(bar->getChildByTag(300 + STAGE)))
        label->setString(tr("Stage") + " " + std::to_string(stage + 1));
}

// Callers set `selected` before calling, because refresh() at the end already draws the selection.
// They capture indexes and values by copy.
void CNEditorLayer::change(const std::function<void(CNEditorLevel&)>& edit) {
    leaveWarned = false;
    clearVerdict();
    // Must come before the edit: history keeps the level as it was.
    history.record(level);
    edit(level);
    dirty = true;
    refresh();
}

// Changes only the outline, the handle and the Delete label, so picking an element does not
// rebuild the field.
void CNEditorLayer::select(int index) {
    selected = index;
    field->setSelected(index);
    showHandle();
    if (engine::Node* label = bar->getChildByTag(300 + DELETE)) label->setOpacity(selected >= 0 ? 255 : 90);
}

void CNEditorLayer::setStatus(const std::string& text) {
    // The text is kept even when there is no label to show it yet.
    statusText = text;
    if (status) status->setString(text);
}

void CNEditorLayer::showHandle() {
    if (handle) handle->removeFromParent();
    handle = nullptr;
    // Elements whose angle has no effect get no handle, and ccTouchesBegan then finds none to
    // press.
    if (selected < 0 ||
        !CNEditorCatalog::isRotatable(level.elements()[static_cast<std::size_t>(selected)].id))
        return;
    const engine::Rect box = field->boundsOf(selected);
    handle = engine::Node::create();
    addChild(handle.get(), 4);
    const engine::Vec2 center(box.getMidX(), box.getMidY());
    // Measured from the centre of the box: an element 40 high has its knob 20 + 16 = 36 points
    // above the centre.
    const float reach = box.size.height / 2 + kHandleReach;
    if (engine::LayerColor* stem =
            engine::LayerColor::create(engine::Color4B(255, 226, 90, 200), 1, reach - 4)) {
        stem->setPosition(center + engine::Vec2(-0.5f, 0));
        handle->addChild(stem);
    }
    if (engine::LayerColor* knob = engine::LayerColor::create(engine::Color4B(255, 226, 90, 255), 9, 9)) {
        knob->setPosition(center + engine::Vec2(-4.5f, reach - 4.5f));
        handle->addChild(knob);
    }
}

void CNEditorLayer::snap(int* px, int* py) const {
    // Rounds to the nearest grid step, not down: with a step of 5, 12 goes to 10 and 13 to 15.
    // With the grid off, positions stay as they are.
    if (!gridOn) return;
    *px = static_cast<int>(std::lround(static_cast<float>(*px) / kGrid)) * kGrid;
    *py = static_cast<int>(std::lround(static_cast<float>(*py) / kGrid)) * kGrid;
}

// --- Actions ---

void CNEditorLayer::undo() {
    // Does not use change(), which would record the undo itself as a new edit and forget the redo
    // steps. That is why it clears the proof and sets the unsaved mark on its own.
    if (history.undo(level)) {
        clearVerdict();
        dirty = true;
        refresh();
    }
}

void CNEditorLayer::redo() {
    if (history.redo(level)) {
        clearVerdict();
        dirty = true;
        refresh();
    }
}

void CNEditorLayer::deleteSelected() {
    if (selected < 0) return;
    const std::size_t at = static_cast<std::size_t>(selected);
    // Cleared before the change, or the refresh would select the element that moved into the freed
    // index.
    selected = -1;
    change([at](CNEditorLevel& l) {
        l.elements().erase(l.elements().begin() + static_cast<std::ptrdiff_t>(at));
    });
}

void CNEditorLayer::nudge(int dx, int dy) {
    // Moves by file units without snapping, so an element that stands off the grid keeps its
    // offset. Each call is one step of history.
    if (selected < 0) return;
    const std::size_t at = static_cast<std::size_t>(selected);
    change([at, dx, dy](CNEditorLevel& l) {
        l.elements()[at].px += dx;
        l.elements()[at].py += dy;
    });
}

void CNEditorLayer::rotateSelected(int degrees) {
    if (selected < 0) return;
    const std::size_t at = static_cast<std::size_t>(selected);
    if (!CNEditorCatalog::isRotatable(level.elements()[at].id)) return;
    change([at, degrees](CNEditorLevel& l) {
        // Brings the angle into the range above -180 up to 180. 170 + 15 = 185 becomes -175, and
        // -170 - 15 = -185 becomes 175.
        int angle = (l.elements()[at].angle + degrees) % 360;
        if (angle > 180) angle -= 360;
        if (angle <= -180) angle += 360;
        l.elements()[at].angle = angle;
    });
}

void CNEditorLayer::toggleGrid() {
    // The grid is a setting of the editor and not part of the level: no history, no unsaved mark,
    // no lost proof.
    gridOn = !gridOn;
    gridNode->setVisible(gridOn);
    refresh();
}

void CNEditorLayer::nextStage() {
    // Goes from the fourth stage back to the first. The stage is not part of the recorded level,
    // so undo does not bring the old one back.
    stage = (stage + 1) % 4;
    stars->setStage(stage);
    dirty = true;
    clearVerdict();
    if (palette) {
        // The palette is made for one stage, so it is replaced. Its group, page and visibility are
        // read before the old one goes and given to the new one.
        const CNEditorCatalog::Group group = palette->getGroup();
        const int page = palette->getPage();
        const bool open = palette->isVisible();
        palette->removeFromParent();
        palette = CNEditorPalette::create(stage);
        palette->setPosition(engine::Vec2(0, kTop - kBarHeight - CNEditorPalette::kHeight));
        palette->showGroup(group, page);
        palette->setVisible(open);
        addChild(palette.get(), 5);
    }
    refresh();
}

void CNEditorLayer::togglePalette() {
    palette->setVisible(!palette->isVisible());
}

// Handles three cases: a weapon joins the weapon list, whatever the position; the character moves
// if the level has one; anything else is appended.
void CNEditorLayer::place(const std::string& id, const engine::Vec2& at) {
    CNEditorLevel::Element element;
    element.id = id;
    CNEditorField::fromField(at, &element.px, &element.py);
    snap(&element.px, &element.py);
    if (element.isWeapon()) {
        if (level.weaponCount() >= CNEditorLevel::kMaxWeapons) {
            setStatus(tr("The weapon list is full"));
            return;
        }
        std::vector<int> kinds = level.weaponKinds();
        // The third character of the code is the kind: "022" adds kind 2, the bomb.
        kinds.push_back(id[2] - '0');
        change([kinds](CNEditorLevel& l) { l.setWeaponKinds(kinds); });
        return;
    }
    // The character stands for one place: placing it again moves it.
    if (element.type() == 1) {
        for (std::size_t i = 0; i < level.elements().size(); ++i) {
            if (level.elements()[i].type() != 1) continue;
            // The existing character becomes the selection, so a press that goes on as a drag
            // moves it and not a second one.
            selected = static_cast<int>(i);
            change([i, element](CNEditorLevel& l) {
                l.elements()[i].px = element.px;
                l.elements()[i].py = element.py;
            });
            return;
        }
    }
    // The index the new element will have once it is appended, set now so that the refresh inside
    // change() outlines it.
    selected = static_cast<int>(level.elements().size());
    change([element](CNEditorLevel& l) { l.elements().push_back(element); });
}

std::string CNEditorLayer::newFileName() const {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "levels/";
    // Takes the first free number, so gaps left by removed files are filled. Numbers have at least
    // two digits: 7 gives "mylevel07.plist", 123 gives "mylevel123.plist".
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mylevel%02d.plist", n);
        if (!fileExists(folder + name)) return folder + name;
    }
    return folder + "mylevel.plist";
}

bool CNEditorLayer::save() {
    // Work without a file gets its name at the first save and keeps it for later ones.
    if (file.empty()) {
        engine::FileUtils::getInstance()->createDirectory(
            engine::FileUtils::getInstance()->getWritablePath() + "levels");
        file = newFileName();
    }
    std::string why;
    // On failure the unsaved mark stays, so leaving still warns.
    if (!level.save(file, &why)) {
        setStatus(tr("Could not save") + ": " + why);
        return false;
    }
    storeSidecar(loadSidecar());
    dirty = false;
    setStatus(tr("Saved") + " " + baseName(file));
    engine::NotificationCenter::getInstance()->postNotification("editor.saved");
    return true;
}

Json::Value CNEditorLayer::loadSidecar() const {
    // Gives an object in any case: no file name, no sidecar, bad JSON or another JSON type all end
    // as an empty object. Callers can therefore read and set members without checking the type.
    Json::Value root(Json::objectValue);
    if (file.empty()) return root;
    std::ifstream in(sidecarOf(file), std::ios::binary);
    Json::CharReaderBuilder reader;
    std::string errors;
    if (!in || !Json::parseFromStream(reader, in, &root, &errors) || !root.isObject())
        root = Json::Value(Json::objectValue);
    return root;
}

void CNEditorLayer::storeSidecar(Json::Value root) const {
    // Shipped level files keep their place in the content folder alone: their stage is their name.
    if (file.empty() || slotStage >= 0) return;
    // Counted from 1 in the file and from 0 in memory; readSidecar takes the 1 off again. Members
    // of `root` that are not written here pass through, which is how a stored solution outlasts a
    // save.
    root["stage"] = stage + 1;
    stars->write(root);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    const std::string text = Json::writeString(writer, root) + "\n";
    engine::AtomicFile::writeFile(sidecarOf(file), text.data(), text.size());
}

void CNEditorLayer::readSidecar() {
    const Json::Value value = loadSidecar().get("stage", Json::Value());
    // A missing, non-integer or out-of-range stage leaves the present one: 3 sets stage index 2,
    // while 0 or 5 changes nothing.
    if (value.isInt() && value.asInt() >= 1 && value.asInt() <= 4) stage = value.asInt() - 1;
}

// Guards both Play and Prove. Only the first thing missing is told, the character before the
// weapon.
bool CNEditorLayer::readyToRun() {
    if (!level.hasCharacter()) {
        setStatus(tr("The level needs a character"));
        return false;
    }
    if (level.weaponCount() == 0) {
        setStatus(tr("The level needs a weapon"));
        return false;
    }
    return true;
}

void CNEditorLayer::play() {
    if (!readyToRun()) return;
    // Play runs from a scratch copy, so unsaved work can be tried without touching the level's own
    // file or the unsaved mark.
    const std::string scratch = engine::FileUtils::getInstance()->getWritablePath() + "editor-play.plist";
    std::string why;
    if (!level.save(scratch, &why)) {
        setStatus(tr("Could not save") + ": " + why);
        return;
    }
    // The callback holds a counted reference, so the layer still exists when the practice ends and
    // calls it.
    engine::RefPtr<CNEditorLayer> self(this);
    const CNLevelStarInfoTable::Thresholds marks = stars->thresholds();
    engine::Scene* practice = CNPracticeRun::scene(
        scratch, stage, stars->getLevel(),
        [self](const LevelLayer::PracticeOutcome& o) { self->practiceEnded(o); }, &marks);
    if (!practice) return;
    // Pushed and not replaced: the editor's scene waits below with its level, selection and
    // history, and practiceEnded pops back to it.
    engine::Director::getInstance()->pushScene(practice);
}

void CNEditorLayer::practiceEnded(const LevelLayer::PracticeOutcome& outcome) {
    engine::Director::getInstance()->popScene();
    // Leaving is checked first, because a run that was stopped is reported as neither won nor
    // lost.
    if (outcome.left) {
        setStatus(tr("Play stopped"));
    } else if (outcome.won) {
        setStatus(tr("Won") + " · " + std::to_string(outcome.score) + " · " +
                  std::string(outcome.stars, '*'));
    } else {
        setStatus(tr("Lost") + " · " + std::to_string(outcome.score));
    }
    engine::NotificationCenter::getInstance()->postNotification(CNPracticeRun::notificationFor(outcome));
}

void CNEditorLayer::keyBackClicked() {
    // Undoes one thing per press, from the innermost out: a character in the thresholds' panel,
    // the panel itself, the palette, the selection, and at last the editor.
    if (stars->erase()) return;
    if (stars->isOpen()) {
        stars->close();
    } else if (palette->isVisible()) {
        palette->setVisible(false);
    } else if (selected >= 0) {
        select(-1);
    } else {
        leave();
    }
}

void CNEditorLayer::leave() {
    // Work not saved is not thrown away by one slip of a key.
    if (dirty && !leaveWarned) {
        // change() resets this, so an edit after the warning makes the next Exit warn again.
        leaveWarned = true;
        setStatus(tr("Not saved: Exit again leaves"));
        return;
    }
    // The lobby opened the editor over itself; from the command line the game starts afresh.
    engine::Director* director = engine::Director::getInstance();
    // More than one scene on the stack means another one waits below to return to.
    if (director->getSceneCount() > 1) {
        director->popScene();
    } else {
        director->replaceScene(CNLoadingScene::scene());
    }
}

void CNEditorLayer::keyPressed(const engine::KeyInput::Press& press) {
    const std::string& key = press.key;
    // Without Ctrl the thresholds' panel sees the key first, so a key it takes does not also act
    // on the level. Ctrl shortcuts work even while it is open.
    if (!press.ctrl && stars->key(key)) return;
    if (press.ctrl && key == "z") {
        if (press.shift) {
            redo();
        } else {
            undo();
        }
    } else if (press.ctrl && key == "y") {
        redo();
    } else if (press.ctrl && key == "s") {
        save();
    } else if (key == "delete") {
        deleteSelected();
    } else if (key == "left" || key == "right" || key == "up" || key == "down") {
        // Arrows move by a grid step while the grid is on; Shift, or the grid being off, makes it
        // a single unit.
        const int step = gridOn && !press.shift ? kGrid : 1;
        nudge(key == "left"    ? -step
              : key == "right" ? step
                               : 0,
              key == "down" ? -step
              : key == "up" ? step
                            : 0);
    } else if (key == "wheelup" || key == "wheeldown") {
        // The wheel turns the selected element by kRotateStep degrees, or by one degree with
        // Shift.
        const int step = press.shift ? 1 : kRotateStep;
        rotateSelected(key == "wheelup" ? -step : step);
    }
}

// --- Presses ---

engine::Vec2 CNEditorLayer::toLayer(const engine::Touch* touch) const {
    // The layer was scaled to fit the screen in initEditor, so screen points must be converted
    // before they are compared with positions in it.
    return convertToNodeSpace(touch->getLocation());
}

bool CNEditorLayer::pressButton(const engine::Vec2& at) {
    // The whole strip belongs to the bar: a press there is taken even when it hits no button, so
    // it does not reach the field behind.
    if (at.y < kTop - kBarHeight) return false;
    // At a width of 480, x 130 gives 130 / 48 = 2.7, which is cut to button 2.
    const int b = static_cast<int>(at.x / (designSize().width / BUTTON_COUNT));
    switch (b) {
        case PALETTE:
            togglePalette();
            break;
        case UNDO:
            undo();
            break;
        case REDO:
            redo();
            break;
        case DELETE:
            deleteSelected();
            break;
        case GRID:
            toggleGrid();
            break;
        case STAGE:
            nextStage();
            break;
        case PLAY:
            play();
            break;
        case PROVE:
            prove();
            break;
        case SAVE:
            save();
            break;
        case EXIT:
            leave();
            break;
        default:
            break;
    }
    return true;
}

bool CNEditorLayer::pressWeaponBar(const engine::Vec2& at) {
    // Presses inside this corner are taken even between slots, so they do not select an element
    // under the list.
    if (at.y > 34 || at.x > 180) return false;
    std::vector<int> kinds = level.weaponKinds();
    for (std::size_t i = 0; i < CNEditorLevel::kMaxWeapons; ++i) {
        const engine::Vec2 c = weaponSlotCenter(static_cast<int>(i));
        // The centres are 31 apart and a slot reaches 14 to each side, so a press matches at most
        // one slot.
        if (std::fabs(at.x - c.x) > kSlot / 2 || std::fabs(at.y - c.y) > kSlot / 2) continue;
        if (i < kinds.size()) {
            // Dart, triple dart, bomb, stab, then out of the list.
            if (kinds[i] >= 3) {
                kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++kinds[i];
            }
        } else if (i == kinds.size()) {
            kinds.push_back(0);
        } else {
            // A free slot beyond the first one takes the press but changes nothing; the list has
            // no gaps.
            return true;
        }
        change([kinds](CNEditorLevel& l) { l.setWeaponKinds(kinds); });
        return true;
    }
    return true;
}

void CNEditorLayer::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (touches.empty()) return;
    const engine::Vec2 at = toLayer(touches.front());
    // Starts from a clean state, so nothing from an earlier press leaks into this one. Then the
    // press is offered in turn to the bar, the thresholds, the palette, the weapon list, the
    // handle and the field, and the first taker ends it.
    drag = Drag::NONE;
    dragMoved = false;
    placing = false;
    if (pressButton(at)) return;
    if (stars->press(at)) return;
    if (palette->isVisible()) {
        std::string picked;
        if (palette->press(palette->convertToNodeSpace(touches.front()->getLocation()), &picked)) {
            // The palette took the press without an element being picked, so there is nothing to
            // place.
            if (picked.empty()) return;
            const bool weapon = picked.size() > 1 && picked.compare(0, 2, "02") == 0;
            place(picked, at);
            // A weapon has no place on the field and so nothing to drag.
            if (weapon || selected < 0) return;
            // The new element follows the press out of the palette onto the field.
            palette->setVisible(false);
            drag = Drag::ELEMENT;
            // The element sits where the press is, snapped; the drag moves it from there.
            const CNEditorLevel::Element& placed = level.elements()[static_cast<std::size_t>(selected)];
            dragStart = CNEditorField::toField(placed.px, placed.py);
            // Taken after placing, so the drag measures from the placed position and finds the new
            // element at its index.
            beforeDrag = level;
            // Set at once, so the release redraws the field even if the press did not move.
            dragMoved = true;
            placing = true;
            return;
        }
    }
    if (pressWeaponBar(at)) return;
    if (handle && selected >= 0) {
        const engine::Rect box = field->boundsOf(selected);
        const engine::Vec2 knob(box.getMidX(), box.getMidY() + box.size.height / 2 + kHandleReach);
        // The knob is tested before the elements, because it lies outside its own box and may
        // cover a neighbour. Any point less than 9 from its centre counts.
        if (at.distance(knob) < 9) {
            drag = Drag::HANDLE;
            beforeDrag = level;
            return;
        }
    }
    // A press on empty ground gives -1 and clears the selection.
    select(field->elementAt(at));
    if (selected >= 0) {
        drag = Drag::ELEMENT;
        dragStart = at;
        beforeDrag = level;
    }
}

void CNEditorLayer::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (touches.empty() || drag == Drag::NONE || selected < 0) return;
    const engine::Vec2 at = toLayer(touches.front());
    CNEditorLevel::Element& element = level.elements()[static_cast<std::size_t>(selected)];
    // The selected index fits both levels, since a drag neither adds nor removes elements.
    const CNEditorLevel::Element& start = beforeDrag.elements()[static_cast<std::size_t>(selected)];
    if (drag == Drag::ELEMENT) {
        // Worked out from where the press began and not from the last move, so rounding and
        // snapping do not add up along the way.
        const engine::Vec2 origin = CNEditorField::toField(start.px, start.py) + (at - dragStart);
        int px = 0, py = 0;
        CNEditorField::fromField(origin, &px, &py);
        snap(&px, &py);
        // Most small moves end on the same snapped position; stopping here saves the overlap check
        // and the redraw.
        if (px == element.px && py == element.py) return;
        // The shift is the difference of two converted positions, so the pictures land where a
        // full rebuild would put them.
        const engine::Vec2 by =
            CNEditorField::toField(px, py) - CNEditorField::toField(element.px, element.py);
        // Written without history, as a drag makes many of these; ccTouchesEnded records them as
        // one step.
        element.px = px;
        element.py = py;
        dragMoved = true;
        field->moveElement(selected, by);
        showHandle();
    } else {
        const engine::Rect box = field->boundsOf(selected);
        const engine::Vec2 d = at - engine::Vec2(box.getMidX(), box.getMidY());
        // This close to the centre, a tiny movement would swing the angle widely.
        if (d.length() < 4) return;
        // Clockwise from straight up, as the file counts it.
        int angle = static_cast<int>(std::lround(std::atan2(d.x, d.y) * 57.29578f));
        if (gridOn)
            angle = static_cast<int>(std::lround(angle / static_cast<float>(kRotateStep))) * kRotateStep;
        // Keeps one value for straight down, 180, as rotateSelected does.
        if (angle <= -180) angle += 360;
        if (angle == element.angle) return;
        element.angle = angle;
        dragMoved = true;
        // A new angle changes the body and its box, so the field is built again instead of
        // shifted.
        refresh();
    }
}

void CNEditorLayer::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)touches, (void)event;
    if (placing) {
        // Placing was the change (one step of history); the drag only finished it.
        refresh();
    } else if (drag != Drag::NONE && dragMoved && level != beforeDrag) {
        // One step of history for the whole drag: the level as it was when the press began.
        const CNEditorLevel after = level;
        // The old level is put back first so that change() records it, and the edit then restores
        // the dragged result.
        level = beforeDrag;
        change([after](CNEditorLevel& l) { l = after; });
    } else if (drag != Drag::NONE && dragMoved) {
        // The element came back to where it started: the screen is redrawn, but history and the
        // unsaved mark stay as they were.
        refresh();
    }
    drag = Drag::NONE;
    placing = false;
}

void CNEditorLayer::ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // A cancelled press keeps what the drag has done so far, and undo can take it back.
    ccTouchesEnded(touches, event);
}

// --- Prove ---

void CNEditorLayer::prove() {
    if (!readyToRun()) return;
    // Also cancels a proof that is still running, so the one started below has the prover to
    // itself.
    clearVerdict();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "prove";
    files->createDirectory(folder);
    const int levelSlot = stars->getLevel();
    char name[32];
    // The copy is named by stage and level slot: stage 2 with slot 7 gives "/level207.plist".
    std::snprintf(name, sizeof name, "/level%d%02d.plist", stage, levelSlot);
    std::string why;
    if (!level.save(folder + name, &why)) {
        setStatus(tr("Could not save") + ": " + why);
        return;
    }
    if (!prover.start(folder + name, stage, levelSlot, folder,
                      engine::FileUtils::getInstance()->getResourceRoot(), stars->customMarks(), &why)) {
        setStatus(tr("Prove needs vexmoor-sim") + " (" + why + ")");
        return;
    }
    setStatus(tr("Proving"));
    progressBar = engine::Node::create();
    addChild(progressBar.get(), 7);
    if (engine::LayerColor* track = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160), 160, 6)) {
        track->setPosition(engine::Vec2(designSize().width - 170, 4));
        progressBar->addChild(track);
    }
    if (engine::LayerColor* fill = engine::LayerColor::create(engine::Color4B(240, 180, 60, 255), 160, 6)) {
        fill->setPosition(engine::Vec2(designSize().width - 170, 4));
        // Starts empty; with the anchor at its lower-left corner, scaling in update() makes it
        // grow to the right.
        fill->setScaleX(0);
        fill->setAnchorPoint(engine::Vec2(0, 0));
        fill->setTag(1);
        progressBar->addChild(fill);
    }
    // From here update() runs each frame, until the proof is done or clearVerdict() stops it.
    scheduleUpdate();
}

void CNEditorLayer::update(float dt) {
    (void)dt;
    prover.poll();
    if (progressBar) {
        // The progress is used directly as the scale: 0.5 fills 80 of the 160 points.
        if (engine::Node* fill = progressBar->getChildByTag(1)) fill->setScaleX(prover.getProgress());
    }
    if (prover.getState() != CNEditorProver::State::DONE) return;
    // Stopped before the results are shown, so they are drawn and announced once and not on each
    // frame.
    unscheduleUpdate();
    if (progressBar) progressBar->removeFromParent();
    progressBar = nullptr;
    showVerdict();
    drawThrows();
    // The found play goes beside the level file, for the tools that check levels.
    if (prover.getVerdict().solved) {
        // Read again from the file, so its other members are kept when the solution is added. For
        // a level without a file of its own, or in a game slot, storeSidecar writes nothing.
        Json::Value root = loadSidecar();
        Json::CharReaderBuilder reader;
        std::string errors;
        std::istringstream text(prover.getVerdict().solutionJson);
        Json::Value solution;
        // Text that does not parse leaves the member as it was.
        if (Json::parseFromStream(reader, text, &solution, &errors)) root["solution"] = solution;
        storeSidecar(root);
    }
    engine::NotificationCenter::getInstance()->postNotification(
        prover.getVerdict().solved ? "prove.solvable" : "prove.unsolved");
}

void CNEditorLayer::clearVerdict() {
    // A proof of a level that has changed since would tell about another level.
    if (prover.getState() == CNEditorProver::State::SOLVING ||
        prover.getState() == CNEditorProver::State::JUDGING) {
        prover.cancel();
        unscheduleUpdate();
        setStatus("");
    }
    if (progressBar) progressBar->removeFromParent();
    progressBar = nullptr;
    if (verdictPanel) verdictPanel->removeFromParent();
    verdictPanel = nullptr;
    if (throwsNode) throwsNode->removeFromParent();
    throwsNode = nullptr;
}

void CNEditorLayer::showVerdict() {
    const CNEditorProver::Verdict& v = prover.getVerdict();
    verdictPanel = engine::Node::create();
    addChild(verdictPanel.get(), 7);
    const float w = 176, h = 132;
    // Puts the panel 6 points below the bar and 6 from the right edge: at a width of 480 it starts
    // at x 298 and y 160.
    const float x = designSize().width - w - 6, y = kTop - kBarHeight - h - 6;
    if (engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(18, 22, 40, 215), w, h)) {
        panel->setPosition(engine::Vec2(x, y));
        verdictPanel->addChild(panel);
    }
    if (engine::LayerColor* rim = engine::LayerColor::create(engine::Color4B(214, 170, 90, 255), w, 1.5f)) {
        rim->setPosition(engine::Vec2(x, y + h - 1.5f));
        verdictPanel->addChild(rim);
    }
    std::vector<std::pair<std::string, engine::Color3B>> lines;
    const engine::Color3B good(120, 230, 120), bad(250, 110, 90), plain(235, 235, 235);
    // An error outranks the rest, and a level without a solution gets one line, since the figures
    // below describe the winning play.
    if (!v.error.empty()) {
        lines.emplace_back(v.error, bad);
    } else if (!v.solved) {
        lines.emplace_back(tr("Not solved"), bad);
    } else {
        lines.emplace_back(tr("Solvable") + " · " + std::to_string(v.score), good);
        lines.emplace_back(v.stars >= 3 ? tr("Three stars reachable") : tr("Three stars not reached"),
                           v.stars >= 3 ? good : bad);
        std::string windows;
        for (float a : v.windows) {
            char text[16];
            // The separator is left out before the first value: 3 and 12.5 give "3.0°, 12.5°".
            std::snprintf(text, sizeof text, "%s%.1f°", windows.empty() ? "" : ", ", a);
            windows += text;
        }
        lines.emplace_back(tr("Aim windows") + ": " + (windows.empty() ? "-" : windows), plain);
        lines.emplace_back(tr("Random play wins") + ": " + std::to_string(v.randomWins) + "/" +
                               std::to_string(v.randomPlays),
                           plain);
        std::string uses;
        for (const std::string& u : v.uses) uses += (uses.empty() ? "" : ", ") + u;
        lines.emplace_back(tr("Winning play uses") + ": " + uses, plain);
    }
    float at = y + h - 8;
    for (const auto& line : lines) {
        // Text of more than 34 bytes gets room to wrap. The length counts bytes, so characters
        // such as "·" and "°" weigh more than one.
        const float lineHeight = line.first.size() > 34 ? 34 : 16;
        engine::Label* label =
            engine::Label::create(line.first, kFont, 9, engine::Size(w - 12, lineHeight),
                                  engine::Label::HAlignment::LEFT, engine::Label::VAlignment::TOP);
        label->setColor(line.second);
        label->setPosition(engine::Vec2(x + w / 2, at - lineHeight / 2));
        verdictPanel->addChild(label, 1);
        // Lines run from the top down with 2 points between them: a short one takes 18, a long one
        // 36.
        at -= lineHeight + 2;
    }
    setStatus(v.solved ? tr("Solvable") : tr("Not solved"));
}

void CNEditorLayer::drawThrows() {
    const CNEditorProver::Verdict& v = prover.getVerdict();
    // Without a solution there are no throws to show.
    if (!v.solved) return;
    engine::Vec2 from;
    bool found = false;
    for (const CNEditorLevel::Element& e : level.elements()) {
        if (e.type() != 1) continue;
        from = CNEditorField::toField(e.px, e.py);
        found = true;
    }
    // The throws are drawn from the character's position, so without one there is no starting
    // point.
    if (!found) return;
    throwsNode = engine::Node::create();
    addChild(throwsNode.get(), 3);
    // A finger aims a little up and left of where it touches.
    const float offset = LevelLayer::targetOffset();
    for (std::size_t i = 0; i < v.throws.size(); ++i) {
        const engine::Vec2 aim(v.throws[i].first - offset, v.throws[i].second + offset);
        engine::Vec2 direction = aim - from;
        // A target on top of the character gives no direction, and dividing by a length near 0
        // would blow up.
        if (direction.length() < 1) continue;
        direction = direction * (1 / direction.length());
        const engine::Color4B color =
            i % 2 ? engine::Color4B(120, 220, 255, 230) : engine::Color4B(255, 210, 80, 230);
        // The first stretch of the throw, turned back by the playfield's walls as a dart is.
        engine::Vec2 p = from + direction * 14;
        // Draws 110 dots 7 points apart, 770 points of path in all. Crossing a side wall flips the
        // x direction, crossing the floor or ceiling the y direction.
        for (int step = 0; step < 110; ++step) {
            p = p + direction * 7;
            if (p.x < CNEditorField::kLeft || p.x > CNEditorField::kRight) direction.x = -direction.x;
            if (p.y < CNEditorField::kBottom || p.y > CNEditorField::kTop) direction.y = -direction.y;
            if (engine::LayerColor* dot = engine::LayerColor::create(color, 3, 3)) {
                dot->setPosition(p - engine::Vec2(1.5f, 1.5f));
                throwsNode->addChild(dot);
            }
        }
        // Numbered from 1 in the order of the throws, in the colour of its own path, because the
        // colours only alternate between two.
        engine::Label* number = engine::Label::create(std::to_string(i + 1), kFont, 10);
        number->setColor(engine::Color3B(color.r, color.g, color.b));
        number->setPosition(from + direction * 10 + engine::Vec2(0, 8));
        throwsNode->addChild(number, 1);
    }
}
