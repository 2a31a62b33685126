// The level editor's screen: the playfield with the level's elements, a tool bar (palette, undo,
// redo, delete, grid, stage, play, prove, save, leave), the palette, the weapon list and the star
// thresholds the level is played and proven with. Elements are
// dragged from the palette and about the field, snapped to a 4-point grid unless it is turned off,
// turned by their handle or the mouse wheel, nudged with the arrows and deleted with Delete; every
// change can be undone. Play runs the level in the real level scene for practice and comes back.
#pragma once

#include <json/json.h>

#include <string>

#include "CNEditorField.h"
#include "CNEditorHistory.h"
#include "CNEditorLevel.h"
#include "CNEditorPalette.h"
#include "CNEditorProver.h"
#include "CNEditorStars.h"
#include "LevelLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/KeyInput.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class CNEditorLayer : public engine::Layer {
public:
    static constexpr int kGrid = 4;
    static constexpr int kRotateStep = 15;
    enum Button { PALETTE, UNDO, REDO, DELETE, GRID, STAGE, PLAY, PROVE, SAVE, EXIT, BUTTON_COUNT };

    // The editor with `file` open (a new level saved there when it does not exist yet); an empty
    // name starts a new level that is saved in the data folder's "levels/".
    static engine::Scene* scene(const std::string& file);
    static CNEditorLayer* create(const std::string& file);
    ~CNEditorLayer() override;

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void keyPressed(const engine::KeyInput::Press& press);

    // The actions the buttons and keys call.
    void undo();
    void redo();
    void deleteSelected();
    void nudge(int dx, int dy);
    void rotateSelected(int degrees);
    void toggleGrid();
    void nextStage();
    bool save();
    void play();
    // Runs the solver and the judge on the level in worker processes; the verdict and the found
    // throws show over the field when they are done.
    void prove();
    void update(float dt) override;
    const CNEditorProver& getProver() const { return prover; }
    void togglePalette();
    // Back to the lobby that opened the editor (or the game's start).
    void leave();
    // Adds an element of code `id` at field point `at` (snapped) and selects it.
    void place(const std::string& id, const engine::Vec2& at);

    const CNEditorLevel& getLevel() const { return level; }
    const std::string& getFile() const { return file; }
    int getStage() const { return stage; }
    int getSelected() const { return selected; }
    bool isGridOn() const { return gridOn; }
    bool isPaletteOpen() const { return palette && palette->isVisible(); }
    bool isDirty() const { return dirty; }
    CNEditorField* getField() const { return field.get(); }
    CNEditorPalette* getPalette() const { return palette.get(); }
    CNEditorStars* getStars() const { return stars.get(); }
    const std::string& getStatus() const { return statusText; }
    // Where a button's middle is, in the layer's points.
    engine::Vec2 buttonCenter(Button button) const;
    engine::Vec2 weaponSlotCenter(int slot) const;
    // The sidecar of a level file: "name.json" beside "name.plist".
    static std::string sidecarOf(const std::string& levelFile);

private:
    bool initEditor(const std::string& file);
    void buildBar();
    void buildWeaponBar();
    void buildGrid();
    void refresh();
    void change(const std::function<void(CNEditorLevel&)>& edit);
    void select(int index);
    void setStatus(const std::string& text);
    void showHandle();
    bool pressButton(const engine::Vec2& at);
    bool pressWeaponBar(const engine::Vec2& at);
    void snap(int* px, int* py) const;
    engine::Vec2 toLayer(const engine::Touch* touch) const;
    void practiceEnded(const LevelLayer::PracticeOutcome& outcome);
    std::string newFileName() const;
    void showVerdict();
    void drawThrows();
    void clearVerdict();
    void readSidecar();
    Json::Value loadSidecar() const;
    // Writes `root` with the stage beside the level file (not beside a shipped level).
    void storeSidecar(Json::Value root) const;
    // Says on the status line what Play and Prove miss.
    bool readyToRun();

    CNEditorLevel level;
    CNEditorHistory history;
    std::string file;
    int stage = 0;
    int slotStage = -1;  // the shipped level slot the file stands for, if any
    int slotLevel = 0;
    int selected = -1;
    bool gridOn = true;
    bool dirty = false;
    bool leaveWarned = false;  // leaving with unsaved changes was asked once

    engine::RefPtr<CNEditorField> field;
    engine::RefPtr<CNEditorPalette> palette;
    engine::RefPtr<CNEditorStars> stars;
    engine::RefPtr<engine::Node> bar;
    engine::RefPtr<engine::Node> weaponBar;
    engine::RefPtr<engine::Node> gridNode;
    engine::RefPtr<engine::Node> handle;
    engine::RefPtr<engine::Label> status;
    engine::RefPtr<engine::Node> progressBar;
    engine::RefPtr<engine::Node> verdictPanel;
    engine::RefPtr<engine::Node> throwsNode;
    CNEditorProver prover;
    std::string statusText;

    // The press being dragged.
    enum class Drag { NONE, ELEMENT, HANDLE };
    Drag drag = Drag::NONE;
    engine::Vec2 dragStart;
    engine::Vec2 dragLast;
    CNEditorLevel beforeDrag;
    bool dragMoved = false;
    bool placing = false;  // the press placed a new element from the palette
    int keyToken = 0;
};
