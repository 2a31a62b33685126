/*
 * Runs one level from the making of its scene to its result. update() steps the physics world,
 * then judges from what is left on the field whether the level is won or lost, and resultPending
 * lets the result through once. Touches aim the role, and a release schedules emitWeapon(), which
 * takes the front icon of weaponQueue and launches the weapon; an empty queue is in turn part of
 * the losing test. Practice runs share this loop but report to a handler instead of storing
 * scores.
 */
#include "LevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CNLevelBuilder.h"
#include "CNBlastQueryCallback.h"
#include "CNBomb.h"
#include "CNBoomerang.h"
#include "CNContactRules.h"
#include "CNGameEvents.h"
#include "CNShake.h"
#include "CNStab.h"
#include "CNCommon.h"
#include "CNHelpLayer.h"
#include "CNInfo.h"
#include "CNLevelLoadFailure.h"
#include "CNLevelServices.h"
#include "CNLevelStarInfoTable.h"
#include "CNLoseLayer.h"
#include "CNPauseLayer.h"
#include "CNPhysicsConstants.h"
#include "CNRole.h"
#include "CNWinLayer.h"
#include "CNWeaponIcon.h"
#include "DataObjects/BKDataShare.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

namespace {

engine::Size deviceSize() {
    return SHPlatform::sharedPlatform()->getDeviceSize();
}

}  // namespace

// The level is padded to two digits, so scene 1 and level 5 give "level105.plist".
std::string LevelLayer::levelFileName(int sceneIndex, int levelIndex) {
    char name[64];
    std::snprintf(name, sizeof name, "level%d%02d.plist", sceneIndex, levelIndex);
    return name;
}

LevelLayer::LevelLayer(int scene, int level)
    : sceneIndex(scene), levelIndex(level), starThresholds(CNLevelStarInfoTable::thresholds(scene, level)) {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    BKDataShare::shareData()->setIsPlayingGame(true);
}

LevelLayer::~LevelLayer() {
    // The elements are released after this body runs; none of them touches its body then.
    weaponQueue.clear();
    // Destroying a Box2D world frees its bodies, so a body pointer an element still holds is stale
    // from here on.
    world.reset();
}

engine::Scene* LevelLayer::createScene(int sceneIndex, int levelIndex) {
    CNInfo::setLevelIndexOfScene(sceneIndex, levelIndex);
    CNInfo::setStageIndex(sceneIndex);
    engine::Scene* scene = engine::Scene::create();
    LevelLayer* layer = createLevel(sceneIndex, levelIndex);
    // When the layer could not be built, the caller still gets a scene, only an empty one.
    if (!scene || !layer) return scene;
    scene->setName("LevelScene");
    scene->addChild(layer, 0, kLayerTag);
    // Must follow addChild(), because addHelpOverlay() finds the scene through getParent() and
    // does nothing without one.
    if (sceneIndex == 0 && levelIndex == 0) layer->addHelpOverlay();
    return scene;
}

LevelLayer* LevelLayer::createLevel(int sceneIndex, int levelIndex) {
    return createLevelFromFile(sceneIndex, levelIndex, levelFileName(sceneIndex, levelIndex));
}

LevelLayer* LevelLayer::createLevelFromFile(int sceneIndex, int levelIndex, const std::string& file) {
    return CNLevelBuilder::build(sceneIndex, levelIndex, file, nullptr);
}

LevelLayer* LevelLayer::createPractice(int sceneIndex, int levelIndex, const std::string& file,
                                       PracticeEnd end) {
    return CNLevelBuilder::build(sceneIndex, levelIndex, file, std::move(end));
}

bool LevelLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    // A real start clears the first-play flag that CNStartGame reads when it chooses between
    // ranking and shop. Practice leaves it untouched, so the first real start still counts as the
    // first.
    if (!isPractice()) CNInfo::setIsFirstPlay(sceneIndex, levelIndex, false);
    backdrop.build(*this, sceneIndex);
    hud.build(*this, sceneIndex, levelIndex, [this](engine::Ref* sender) { menuPauseCallback(sender); });
    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void LevelLayer::addHelpOverlay() {
    engine::Node* scene = getParent();
    if (!scene) return;
    CNHelpLayer* help = CNHelpLayer::create([this](engine::Ref* sender) { closePopLayer(sender); });
    if (!help) return;
    // The help goes on the scene, not on this layer, with an order of 10 that puts it above the
    // level at 0.
    scene->addChild(help, 10);
    helpLayer = help;
    // Nothing falls while the player reads the help.
    if (world) world->SetGravity(b2Vec2(0, 0));
}

void LevelLayer::closePopLayer(engine::Ref* sender) {
    (void)sender;
    // Brings back the gravity that addHelpOverlay() switched off; without this the level would
    // stay weightless after the help closes.
    if (world) world->SetGravity(b2Vec2(0, -10));
    if (!helpLayer) return;
    CNHelpLayer* help = helpLayer;
    // Cleared before dismiss(), so a second call finds no overlay and returns early.
    helpLayer = nullptr;
    help->dismiss();
}

// --- The frame loop ---

void LevelLayer::update(float dt) {
    (void)dt;  // the step is fixed so that every run of a level plays the same
    backdrop.step();
    if (loadFailed) {
        // Without its file the level has nothing to win; it must not count as won.
        if (resultPending) {
            // Lowered at once so that the failure is handled a single time, even if another update
            // comes.
            resultPending = false;
            inputEnabled = false;
            suspend();
            if (isPractice()) {
                endPractice(true);
            } else {
                CNLevelLoadFailure::shareFailure()->report();
            }
        }
        return;
    }
    // Uses 8 velocity and 3 position iterations. The contact callbacks run inside this call, so
    // the field read just below already shows what this step's contacts did.
    if (world) world->Step(kStep, 8, 3);
    const CNLevelField now = field();
    const int inFlight = now.countInFlight();
    engine::Node* cages = getContainer(COMPANIONS);
    // A missing container counts the same as an empty one.
    const bool noCages = !cages || cages->getChildrenCount() == 0;

    // A caged count of 0 is enough to win even while cage nodes are still in the container; the
    // result further down waits until those are gone too. As this test comes before the losing
    // one, a frame that meets both is a win.
    if (!won && !lost && (noCages || now.countCaged() == 0)) {
        won = true;
        inputEnabled = false;
        // Every weapon left over is worth a bubble, shown one after another.
        const std::vector<engine::Vec2> places = CNHeadsUpBar::bonusBubblePlaces(weaponQueue.size());
        // The bubbles start kBubbleSpacing apart: with three weapons left the delays are 0, 1 and
        // 2 times that value. The points do not wait for the delay, as createNumberBubble() adds
        // them in the same call.
        for (std::size_t j = 0; j < places.size(); ++j)
            createNumberBubble(places[j], kUnthrownWeaponPoints, kBubbleSpacing * static_cast<float>(j));
    }
    // Looked at once the bubbles of a win are out.
    const CNLevelField::Survey survey = now.survey();
    const bool settled = survey.barriersStopped && !survey.exploding;
    // Having no weapon left is not yet a loss: one still flying, a moving barrier or a running
    // explosion may yet free the last companion.
    if (!won && !lost && inFlight < 1 && weaponQueue.empty() && settled) lost = true;

    // The outcome is fixed earlier than the result is shown. A won level also waits for flying
    // weapons, cages and moving barriers, while a lost one only waits for bubbles and smoke,
    // having met the other conditions when it was lost.
    if (!finished) {
        const bool quiet = !survey.numberBubble && !survey.ninjaSmoke;
        if (won && inFlight < 1 && noCages && settled && quiet) finished = true;
        if (lost && quiet) finished = true;
    }

    hud.showScore(score);

    // finished stays true from now on, so resultPending is what keeps the result from being shown
    // again.
    if (finished && resultPending) {
        resultPending = false;
        if (isPractice()) {
            // The handler may have let go of this layer, so no member may be used after this call
            // returns.
            endPractice(false);
            return;
        }
        showResult();
        // Must come after showResult(), which sets bestScore through storeHighScore(). A run of
        // 300 against a stored 500 therefore uploads 500.
        CNLevelServices::uploadScore(sceneIndex, levelIndex, bestScore);
    }
}

// --- Results ---

void LevelLayer::endPractice(bool left) {
    PracticeOutcome outcome;
    // Leaving overrides a win: a player who leaves a won run is reported as not won with 0 stars,
    // though the score is still passed on.
    outcome.won = won && !left;
    outcome.left = left;
    outcome.score = score;
    outcome.stars = outcome.won ? CNLevelStarInfoTable::starsFor(starThresholds, score) : 0;
    stars = outcome.stars;
    suspend();
    BKDataShare::shareData()->setIsPlayingGame(false);
    // The handler may replace the scene and with it this layer.
    engine::RefPtr<LevelLayer> keep(this);
    // The call goes through a copy, so the running handler stays intact even if practiceEnd is
    // changed meanwhile.
    const PracticeEnd end = practiceEnd;
    end(outcome);
}

// Compares with the stored score, taking 0 when there is none, and sets bestScore either way. Only
// a higher score is a record: 500 against 500 is not one. The record flag also steers CNStartGame,
// which shows the ranking first after a record. Nothing is flushed here; the callers do that.
void LevelLayer::storeHighScore() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string key = CNInfo::levelKey(sceneIndex, levelIndex, "Score");
    const int stored = store->getIntegerForKey(key, 0);
    if (stored < score) {
        store->setIntegerForKey(key, score);
        newRecord = true;
        bestScore = score;
        CNInfo::setIsBreakRecord(sceneIndex, levelIndex, true);
    } else {
        bestScore = stored;
        CNInfo::setIsBreakRecord(sceneIndex, levelIndex, false);
    }
}

// The isRunning() test matters on the load failure path in practice, where update() suspends the
// level and endPractice() then asks for it again.
void LevelLayer::suspend() {
    // Stops the per-frame update, the actions and the touches until the level is entered again.
    if (isRunning()) onExit();
}

void LevelLayer::showResult() {
    if (won) {
        showWinResult();
    } else {
        showLoseResult();
    }
}

void LevelLayer::showWinResult() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (levelIndex == 59 && sceneIndex <= 2) {
        store->setIntegerForKey("lastScene", sceneIndex + 1);
        store->setBoolForKey("SANDBOX_UNLCOK_SCENE_REFRESH", true);
    }
    store->setBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", true);
    stars = CNLevelStarInfoTable::starsFor(starThresholds, score);
    storeHighScore();
    const std::string starKey = CNInfo::levelKey(sceneIndex, levelIndex, "Star");
    // Stars never go down: a win with 1 star after one with 3 leaves the stored 3.
    if (store->getIntegerForKey(starKey, 0) < stars) store->setIntegerForKey(starKey, stars);
    store->flush();
    // Only this layer is suspended; the result layer is added to the parent scene, so it does not
    // stop with the level.
    suspend();
    if (engine::Node* scene = getParent())
        scene->addChild(CNWinLayer::create(this, score, stars, sceneIndex, levelIndex), 1, kWinLayerTag);
    CNPlayEffect("bg_win1.mp3");
    // The life spent on starting the level comes back.
    BKDataShare::shareData()->lifeIncrease(1);
}

void LevelLayer::showLoseResult() {
    // A lost run can set a score record too, but the stored stars are left alone and the result
    // layer is given 0.
    storeHighScore();
    engine::UserDefault::getInstance()->flush();
    suspend();
    if (engine::Node* scene = getParent())
        scene->addChild(CNLoseLayer::create(this, score, 0, sceneIndex, levelIndex), 1, kLoseLayerTag);
    CNPlayEffect("bg_lose.mp3");
}

// --- Helpers the elements call ---

void LevelLayer::createNumberBubble(const engine::Vec2& point, int value, float delay) {
    // Without a bubble there are no points and no event, which keeps the score equal to the sum of
    // the bubbles shown.
    if (!CNHeadsUpBar::showBubble(*this, point, value, delay)) return;
    score += value;
    CNGameEvents::listener()->onBubble(value);
}

// --- Input ---

void LevelLayer::keyBackClicked() {
    if (isPractice()) {
        // Leaving counts only while the result is still due, so the practice handler cannot be
        // called a second time from here.
        if (resultPending) {
            resultPending = false;
            endPractice(true);
        }
        return;
    }
    CNLevelServices::showExitConfirmDlg();
}

void LevelLayer::menuPauseCallback(engine::Ref* sender) {
    (void)sender;
    if (isPractice()) {
        // In practice the pause button does not pause; it leaves the run just as the back key
        // does.
        keyBackClicked();
        return;
    }
    engine::Node* scene = getParent();
    CNPauseLayer* pause = scene ? CNPauseLayer::create(this) : nullptr;
    if (pause) {
        // Done only when the pause layer exists; otherwise the level would stand still with
        // nothing on screen to resume it.
        suspend();
        pause->sceneIndex = sceneIndex;
        pause->levelIndex = levelIndex;
        scene->addChild(pause, 1, kPauseLayerTag);
    }
    CNPlayEffect("anniujihuo2.wav");
}

// The queue must not be empty, since front() on an empty vector is undefined.
int LevelLayer::nextWeaponKind() const {
    return weaponQueue.front()->getKind();
}

float LevelLayer::targetOffset() {
    return CNConvertDistanceFromInchToPoint(0.14f);
}

// The caller must have checked role. The angle is negated, so it is in degrees clockwise: a point
// up and to the right by (10, 10) gives -45 and faces right, one at (-10, 10) gives -135 and faces
// left.
void LevelLayer::aimAt(const engine::Vec2& p) {
    const engine::Vec2 at = role->getPosition();
    const float d = -std::atan2(p.y - at.y, p.x - at.x) * 57.29578f;
    role->setFacing(d > -90 && d < 90 ? CNRole::FACING_RIGHT : CNRole::FACING_LEFT);
    touching = true;
    touchPoint = p;
}

float LevelLayer::hudTop() const {
    // 35 points is the bar's height when its picture is missing.
    return hud.getBar() ? hud.getBar()->getBoundingBox().getMaxY() : 35.0f;
}

void LevelLayer::beginPress(const std::vector<engine::Touch*>& touches) {
    const engine::Vec2 p = SHUtilities::getLocationByTouchesInNode(touches, this);
    const bool mouse =
        std::any_of(touches.begin(), touches.end(), [](const engine::Touch* t) { return t && t->isMouse(); });
    // A mouse gets no offset, while a finger gets the distance from targetOffset().
    aimOffset = mouse ? 0.0f : targetOffset();
    // The bar lies along the bottom and y grows upwards, so anything below its top edge is on it.
    // The flag holds for the whole press, and moves and the release look at it.
    pressOnBar = p.y < hudTop();
    if (pressOnBar) {
        touching = false;
        return;
    }
    aimAt(p);
}

void LevelLayer::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (!role || !inputEnabled) return;
    beginPress(touches);
}

void LevelLayer::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (!role || !inputEnabled || pressOnBar) return;
    aimAt(SHUtilities::getLocationByTouchesInNode(touches, this));
}

void LevelLayer::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (!role || !inputEnabled) return;
    // A press that began on the bar was meant for the bar, wherever it was let go.
    if (pressOnBar) {
        pressOnBar = false;
        touching = false;
        return;
    }
    touchPoint = SHUtilities::getLocationByTouchesInNode(touches, this);
    const engine::Vec2 aim = getAimTarget() - role->getPosition();
    // A release on the aim's own start gives no direction; a weapon thrown so would hang still.
    if (!weaponQueue.empty() && !role->isCasting() && aim.length() >= 1) {
        const float delay = role->playThrow(weaponQueue.front()->getKind());
        // Keeps a second release from scheduling another throw of the same icon, which stays at
        // the front of the queue until emitWeapon() runs.
        role->setCasting(true);
        // Stored apart from touchPoint, because the player may already be aiming again when the
        // weapon leaves the hand.
        throwAim = aim;
        // The weapon leaves the hand on the third frame of the throw.
        scheduleOnce(&LevelLayer::emitWeaponLater, 3 * delay);
    }
    touching = false;
}

void LevelLayer::ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)touches, (void)event;
    // Drops the aim without throwing, unlike a normal release.
    pressOnBar = false;
    touching = false;
}

void LevelLayer::emitWeaponLater(float dt) {
    (void)dt;
    emitWeapon();
}

void LevelLayer::emitWeapon() {
    // A level won meanwhile paid this weapon as unthrown already.
    if (won || !role || weaponQueue.empty()) return;
    // Holds the icon past the erase below, as it still has to run its shrinking action.
    engine::RefPtr<CNWeaponIcon> icon = weaponQueue.front();
    const engine::Vec2 p = role->getPosition();
    if (icon->getKind() >= 0 && icon->getKind() <= 3) CNGameEvents::listener()->onThrow(icon->getKind());
    switch (icon->getKind()) {
        case 0:
            createBoomerang(p, throwAim, 8);
            CNPlayEffect("gun_fire1.mp3");
            break;
        case 1:
            createTriBoomerang(p, throwAim);
            CNPlayEffect("gun_fire2.mp3");
            break;
        case 2: {
            createBomb(p, throwAim, 0);
            char sound[32];
            std::snprintf(sound, sizeof sound, "cast_weapon%d.mp3", engine::Random::shared()->nextInt(1, 3));
            CNPlayEffect(sound);
            break;
        }
        case 3:
            createStab(p, throwAim);
            CNPlayEffect("gun_fire2.mp3");
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "emitWeapon", 3193);
            break;
    }
    // The icon is used up whatever its kind, so an unknown kind cannot block the ones behind it.
    weaponQueue.erase(weaponQueue.begin());
    icon->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 0), engine::RemoveSelf::create(), nullptr));
    // Moves the bar one slot to the left, which brings the next icon to where this one was.
    if (weaponBar) weaponBar->runAction(engine::MoveBy::create(0.2f, engine::Vec2(-kSlotSpacing, 0)));
}

CNBoomerang* LevelLayer::createBoomerang(const engine::Vec2& position, const engine::Vec2& aim,
                                         unsigned maxRebounds) {
    engine::Node* darts = getContainer(DARTS);
    if (!darts) return nullptr;
    // Without a role the dart gets 1 as its flags.
    CNBoomerang* dart = CNBoomerang::create(this, position, aim, maxRebounds, role ? role->getFlags() : 1);
    if (dart) darts->addChild(dart);
    return dart;
}

// Throws one dart along the aim and one turned 15 degrees to either side, each with 6 rebounds
// instead of the single dart's 8. An aim of (100, 0) gives side aims of about (96.6, 25.9) and
// (96.6, -25.9). Only the middle dart is returned.
CNBoomerang* LevelLayer::createTriBoomerang(const engine::Vec2& position, const engine::Vec2& aim) {
    const float c = 0.9659258f, s = 0.25881904f;  // 15 degrees
    CNBoomerang* first = createBoomerang(position, aim, 6);
    createBoomerang(position, engine::Vec2(aim.x * c - aim.y * s, aim.x * s + aim.y * c), 6);
    createBoomerang(position, engine::Vec2(aim.x * c + aim.y * s, -aim.x * s + aim.y * c), 6);
    return first;
}

CNBomb* LevelLayer::createBomb(const engine::Vec2& position, const engine::Vec2& aim, int mode) {
    engine::Node* bombs = getContainer(BOMBS);
    if (!bombs) return nullptr;
    CNBomb* bomb = CNBomb::create(this, position, aim, mode);
    if (bomb) bombs->addChild(bomb);
    return bomb;
}

CNStab* LevelLayer::createStab(const engine::Vec2& position, const engine::Vec2& aim) {
    engine::Node* stabs = getContainer(STABS);
    if (!stabs) return nullptr;
    CNStab* stab = CNStab::create(this, position, aim);
    if (stab) stabs->addChild(stab);
    return stab;
}

void LevelLayer::shake(float duration, float strength) {
    // A new shake starts from the level's resting place, not from where the last one left it.
    stopActionByTag(0);
    SHUtilities::scaleLayerToMiddleBottom(this, deviceSize());
    CNShake* shaking = CNShake::create(duration, strength, 0.03f);
    // The tag is how the next shake finds this one and stops it.
    shaking->setTag(0);
    runAction(shaking);
}

void LevelLayer::blast(const engine::Vec2& point, float force, float radius) {
    // The shake comes before the world test, so it is felt even when there is no world to push.
    shake(1, SHPlatform::sharedPlatform()->getUIValue(8));
    if (!world) return;
    const b2Vec2 c = CNConvertToPhysics(point);
    const float r = radius / CN_PTM_RATIO;
    CNBlastQueryCallback callback(c, force, r);
    // Box2D looks up what overlaps a square, not a circle: a radius of 80 points asks for a box
    // 160 wide, whose corners lie about 113 points from the centre. The callback is given the
    // centre and radius as well.
    b2AABB box;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    world->QueryAABB(&callback, box);
}

// --- Contacts ---

void LevelLayer::BeginContact(b2Contact* contact) {
    // Called from inside world->Step(), while Box2D has the world locked; no body may be created
    // or destroyed on this path.
    CNContactRules::beginContact(contact);
}

void LevelLayer::EndContact(b2Contact* contact) {
    CNContactRules::endContact(contact);
}

void LevelLayer::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    (void)contact;
    (void)oldManifold;
}

void LevelLayer::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    (void)impulse;
    // Box2D calls this after each solving of a contact, so one lasting touch can come through here
    // many times, while BeginContact reports it once.
    contactRules.postSolve(contact);
}
