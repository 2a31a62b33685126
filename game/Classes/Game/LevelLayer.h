// The layer that plays one level: it owns the physics world, builds the level from its level file,
// draws the heads-up bar and the stage decoration, steps the world with a fixed step each frame,
// decides when the level is won or lost and hands the result on once. It is also the world's
// contact listener and takes the back key.
#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CNContactRules.h"
#include "CNHeadsUpBar.h"
#include "CNLevelField.h"
#include "CNLevelHost.h"
#include "CNLevelStarInfoTable.h"
#include "CNStageBackdrop.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
class Sprite;
}  // namespace engine

class CNBomb;
class CNBoomerang;
class CNStab;
class CNHelpLayer;
class CNRole;
class CNWeaponIcon;

class LevelLayer : public engine::Layer, public b2ContactListener, public CNLevelHost {
public:
    // Tags of the level in its scene and of the screens over it.
    static constexpr int kLayerTag = 0;
    static constexpr int kPauseLayerTag = 1;
    static constexpr int kWinLayerTag = 2;
    static constexpr int kLoseLayerTag = 3;
    // Weapon icons sit this far apart on the bar.
    static constexpr float kSlotSpacing = 28;
    static constexpr int kSlots = 5;
    static constexpr int kUnthrownWeaponPoints = 1000;
    static constexpr float kBubbleSpacing = 0.6f;
    // The heads-up bar's height, the room between bubbles, a row of bubbles and a bubble's rise.
    static constexpr float kHudHeight = 35;
    // Where the score's title starts on the bar, right of the weapon slots.
    static constexpr float kScoreTitleX = 180;
    // Where the stage's title ends; its level name follows.
    static constexpr float kStageTitleRight = 358;
    static constexpr float kBubbleGap = 4;
    static constexpr float kBubbleRowHeight = 24;
    static constexpr float kBubbleRise = 16;

    // A scene with the level (and, for the very first level, the help overlay).
    static engine::Scene* createScene(int sceneIndex, int levelIndex);
    // The level layer alone, loaded and fitted to the window.
    static LevelLayer* createLevel(int sceneIndex, int levelIndex);
    // The same level read from another file (the level runner's); it stands for (stage, level).
    static LevelLayer* createLevelFromFile(int sceneIndex, int levelIndex, const std::string& file);
    // Practice: a level file played for trying it out (the editor's Play, --play). It spends and
    // gives back no life, stores no score, star or progress and uploads nothing; its end, the
    // pause button and the back key all hand the outcome to `end` instead of the result screens.
    struct PracticeOutcome {
        bool won = false;
        bool left = false;  // left before the end (pause button, back key, unreadable file)
        int score = 0;
        int stars = 0;  // by the level's star thresholds
    };
    using PracticeEnd = std::function<void(const PracticeOutcome&)>;
    static LevelLayer* createPractice(int sceneIndex, int levelIndex, const std::string& file,
                                      PracticeEnd end);
    bool isPractice() const { return static_cast<bool>(practiceEnd); }
    // "level%d%002d.plist": "level111.plist" for stage 2 level 12.
    static std::string levelFileName(int sceneIndex, int levelIndex);

    LevelLayer(int sceneIndex, int levelIndex);
    ~LevelLayer() override;

    bool init() override;
    void onEnter() override { Layer::onEnter(); }
    void update(float dt) override;
    void keyBackClicked() override;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // The game lost the pointer (focus gone): the press throws nothing and its marks go.
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // Box2D contact listener: contacts only mark the elements; the elements act in their updates.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // Weapons; `aim` in points from the thrower.
    CNBoomerang* createBoomerang(const engine::Vec2& position, const engine::Vec2& aim, unsigned maxRebounds);
    CNBoomerang* createTriBoomerang(const engine::Vec2& position, const engine::Vec2& aim);
    CNBomb* createBomb(const engine::Vec2& position, const engine::Vec2& aim, int mode) override;
    CNStab* createStab(const engine::Vec2& position, const engine::Vec2& aim);
    // Throws the first weapon of the bar along throwAim.
    void emitWeapon();
    void blast(const engine::Vec2& point, float force, float radius) override;
    void shake(float duration, float strength) override;
    // The target mark sits this far up and left of the finger (0.14 inch).
    static float targetOffset();
    // A press below this height (layer points) is on the heads-up bar: it works the bar, it
    // does not aim.
    float hudTop() const;

    // Called by the elements.
    void createNumberBubble(const engine::Vec2& point, int value, float delay) override;
    bool isExploding() const { return surveyField().exploding; }
    bool hasNumberBubble() const { return surveyField().numberBubble; }
    bool hasNinjaSmoke() const { return surveyField().ninjaSmoke; }
    bool isAllBarrierStoped() const { return surveyField().barriersStopped; }
    // What the end rules look at each frame (see CNLevelField).
    CNLevelField field() const { return CNLevelField(*this, *this); }
    using FieldSurvey = CNLevelField::Survey;
    FieldSurvey surveyField() const { return field().survey(); }
    // No weapon in flight, nothing burning, every barrier at rest.
    bool isQuiet() const { return field().isQuiet(); }
    using Remaining = CNLevelField::Remaining;
    Remaining countRemaining() const { return field().countRemaining(); }

    void menuPauseCallback(engine::Ref* sender);
    void closePopLayer(engine::Ref* sender);

    // State, for the screens over the level and for checks.
    engine::Node* getHostNode() override { return this; }
    int getSceneIndex() const override { return sceneIndex; }
    int getLevelIndex() const override { return levelIndex; }
    b2World* getWorld() const override { return world.get(); }
    CNRole* getRole() const { return role; }
    const std::vector<engine::RefPtr<CNWeaponIcon>>& getWeaponQueue() const { return weaponQueue; }
    int getWeaponCount() const { return weaponCount; }
    engine::Node* getWeaponBar() const { return weaponBar; }
    engine::Sprite* getHudBar() const { return hud.getBar(); }
    engine::Label* getScoreLabel() const { return hud.getScoreLabel(); }
    engine::Node* getDecoration() const { return backdrop.getDecoration(); }
    // Looked up every frame: kept from the level's build rather than searched among the layer's
    // children.
    engine::Node* getContainer(int tag) const override {
        return tag >= 0 && tag <= STABS ? containers[tag].get() : nullptr;
    }
    int getScore() const { return score; }
    void addScore(int points) { score += points; }
    int getBestScore() const { return bestScore; }
    int getStars() const { return stars; }
    // The marks a won play's stars are counted against: the (stage, level) slot's unless set
    // before the level starts (a level made in the editor with marks of its own).
    void setStarThresholds(const CNLevelStarInfoTable::Thresholds& marks) { starThresholds = marks; }
    const CNLevelStarInfoTable::Thresholds& getStarThresholds() const { return starThresholds; }
    bool isWon() const { return won; }
    bool isLost() const { return lost; }
    bool isFinished() const { return finished; }
    // The level file was missing, unreadable or had no element list: the level is not played.
    bool isLoadFailed() const { return loadFailed; }
    bool isResultPending() const { return resultPending; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isNewRecord() const override { return newRecord; }
    bool isTouching() const override { return touching; }
    bool hasWeaponLeft() const override { return !weaponQueue.empty(); }
    int nextWeaponKind() const override;
    const engine::Vec2& getTouchPoint() const { return touchPoint; }
    // Where the press being dragged aims: beside a finger, so that it does not hide the mark, and
    // right at a mouse pointer, which hides nothing.
    engine::Vec2 getAimTarget() const override { return touchPoint + engine::Vec2(-aimOffset, aimOffset); }
    CNHelpLayer* getHelpLayer() const { return helpLayer; }
    engine::Sprite* getAirship() const { return backdrop.getAirship(); }
    engine::Sprite* getLightLeft() const { return backdrop.getLightLeft(); }
    engine::Sprite* getLightRight() const { return backdrop.getLightRight(); }
    // The role's position remembered from the level file (last entry wins).
    bool hasRolePosition() const { return rolePositionSeen; }
    const engine::Vec2& getThrowAim() const { return throwAim; }

private:
    // The builder fills the level's world, containers, weapons and role.
    friend class CNLevelBuilder;

    void addHelpOverlay();
    void showResult();
    void showWinResult();
    void showLoseResult();
    void storeHighScore();
    void suspend();
    void emitWeaponLater(float dt);
    void aimAt(const engine::Vec2& point);
    void beginPress(const std::vector<engine::Touch*>& touches);
    void endPractice(bool left);

    CNContactRules contactRules;
    CNHelpLayer* helpLayer = nullptr;  // in the scene, not owned
    int sceneIndex = 0;
    int levelIndex = 0;
    std::unique_ptr<b2World> world;
    engine::RefPtr<engine::Node> containers[STABS + 1];  // by ContainerTag
    bool touching = false;
    engine::Vec2 touchPoint;
    float aimOffset = 0;      // of the press being dragged
    bool pressOnBar = false;  // the press began on the heads-up bar
    CNRole* role = nullptr;   // child
    std::vector<engine::RefPtr<CNWeaponIcon>> weaponQueue;
    int weaponCount = 0;
    engine::Node* weaponBar = nullptr;  // child of the bar
    int score = 0;
    int bestScore = 0;
    int stars = 0;
    CNLevelStarInfoTable::Thresholds starThresholds;
    bool won = false;
    bool lost = false;
    bool finished = false;
    engine::Vec2 throwAim;
    bool resultPending = true;
    bool inputEnabled = true;
    bool newRecord = false;
    CNStageBackdrop backdrop;
    CNHeadsUpBar hud;
    std::string levelFile;
    engine::Vec2 rolePosition;
    bool rolePositionSeen = false;
    bool loadFailed = false;
    PracticeEnd practiceEnd;
};
