#include "LevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CNAimGuide.h"
#include "CNBarrier.h"
#include "CNBarrierTable.h"
#include "CNBlastQueryCallback.h"
#include "CNBomb.h"
#include "CNBoomerang.h"
#include "CNContactRules.h"
#include "CNGameEvents.h"
#include "CNShake.h"
#include "CNStab.h"
#include "CNCommon.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy1.h"
#include "CNEnemy2.h"
#include "CNEnemy3.h"
#include "CNEnemy4.h"
#include "CNExplosive.h"
#include "CNHelpLayer.h"
#include "CNInfo.h"
#include "CNLevelCode.h"
#include "CNLevelFile.h"
#include "CNLevelLoadFailure.h"
#include "CNLevelServices.h"
#include "CNLevelStarInfoTable.h"
#include "CNLoseLayer.h"
#include "CNNumberBubble.h"
#include "CNPauseLayer.h"
#include "CNPhysicsConstants.h"
#include "CNPlaceholder.h"
#include "CNRole.h"
#include "CNRotaryBoard.h"
#include "CNShield.h"
#include "CNTerrain.h"
#include "CNTerrainTable.h"
#include "CNWall.h"
#include "CNWinLayer.h"
#include "CNGun.h"
#include "CNWeaponIcon.h"
#include "DataObjects/BKDataGame.h"
#include "DataObjects/BKDataShare.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

namespace {

void playEffect(const char* name) {
    engine::AudioEngine::getInstance()->playEffect(name);
}

engine::Size deviceSize() {
    return SHPlatform::sharedPlatform()->getDeviceSize();
}

}  // namespace

std::string LevelLayer::levelFileName(int sceneIndex, int levelIndex) {
    char name[64];
    std::snprintf(name, sizeof name, "level%d%02d.plist", sceneIndex, levelIndex);
    return name;
}

LevelLayer::LevelLayer(int scene, int level) : sceneIndex(scene), levelIndex(level) {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    BKDataShare::shareData()->setIsPlayingGame(true);
}

LevelLayer::~LevelLayer() {
    // The elements are released after this body runs; none of them touches its body then.
    weaponQueue.clear();
    world.reset();
}

engine::Scene* LevelLayer::createScene(int sceneIndex, int levelIndex) {
    CNInfo::setLevelIndexOfScene(sceneIndex, levelIndex);
    CNInfo::setStageIndex(sceneIndex);
    engine::Scene* scene = engine::Scene::create();
    LevelLayer* layer = createLevel(sceneIndex, levelIndex);
    if (!scene || !layer) return scene;
    scene->setName("LevelScene");
    scene->addChild(layer, 0, kLayerTag);
    if (sceneIndex == 0 && levelIndex == 0) layer->addHelpOverlay();
    return scene;
}

LevelLayer* LevelLayer::createLevel(int sceneIndex, int levelIndex) {
    return createLevelFromFile(sceneIndex, levelIndex, levelFileName(sceneIndex, levelIndex));
}

LevelLayer* LevelLayer::createLevelFromFile(int sceneIndex, int levelIndex, const std::string& file) {
    engine::RefPtr<LevelLayer> layer =
        engine::RefPtr<LevelLayer>::adopt(new LevelLayer(sceneIndex, levelIndex));
    layer->levelFile = file;
    if (!layer->init()) return nullptr;
    LevelLayer* raw = layer.detach();
    raw->autorelease();
    raw->setTag(kLayerTag);
    raw->loadLevel();
    SHUtilities::scaleLayerToMiddleBottom(raw, deviceSize());
    return raw;
}

bool LevelLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    CNInfo::setIsFirstPlay(sceneIndex, levelIndex, false);
    buildBackground();
    switch (sceneIndex) {
        case 0:
            buildStars();
            buildAirship();
            break;
        case 1:
            buildLights();
            break;
        case 2:
            buildTrain();
            break;
        case 3:
            buildStars();
            break;
        default:
            break;
    }
    buildFrame();
    buildHud();
    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void LevelLayer::onEnter() {
    Layer::onEnter();
}

void LevelLayer::addHelpOverlay() {
    engine::Node* scene = getParent();
    if (!scene) return;
    CNHelpLayer* help = CNHelpLayer::create([this](engine::Ref* sender) { closePopLayer(sender); });
    if (!help) return;
    scene->addChild(help, 10);
    helpLayer = help;
    // Nothing falls while the player reads the help.
    if (world) world->SetGravity(b2Vec2(0, 0));
}

void LevelLayer::closePopLayer(engine::Ref* sender) {
    (void)sender;
    if (world) world->SetGravity(b2Vec2(0, -10));
    if (!helpLayer) return;
    CNHelpLayer* help = helpLayer;
    helpLayer = nullptr;
    help->runAction(
        engine::Sequence::create(engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create(), nullptr));
    if (engine::Sprite* image = help->getHelpImage()) image->runAction(engine::ScaleTo::create(0.3f, 0));
    playEffect("anniujihuo2.wav");
}

// --- The frame loop ---

engine::Node* LevelLayer::getContainer(int tag) const {
    return tag >= 0 && tag <= STABS ? containers[tag].get() : nullptr;
}

int LevelLayer::countInFlight() const {
    int count = 0;
    for (int tag : {DARTS, BOMBS, STABS}) {
        if (engine::Node* container = getContainer(tag))
            count += static_cast<int>(container->getChildrenCount());
    }
    return count;
}

int LevelLayer::countCaged() const {
    int caged = 0;
    if (engine::Node* cages = getContainer(COMPANIONS)) {
        for (engine::Node* child : cages->getChildren()) {
            auto* companion = dynamic_cast<CNCompanion*>(child);
            if (companion && companion->getHitPoints() > 0) ++caged;
        }
    }
    return caged;
}

void LevelLayer::update(float dt) {
    (void)dt;  // the step is fixed so that every run of a level plays the same
    moveAirship();
    rotateLight();
    if (loadFailed) {
        // Without its file the level has nothing to win; it must not count as won.
        if (resultPending) {
            resultPending = false;
            inputEnabled = false;
            suspend();
            CNLevelLoadFailure::shareFailure()->report();
        }
        return;
    }
    if (world) world->Step(kStep, 8, 3);
    const int inFlight = countInFlight();
    engine::Node* cages = getContainer(COMPANIONS);
    const bool noCages = !cages || cages->getChildrenCount() == 0;

    if (!won && !lost && (noCages || countCaged() == 0)) {
        won = true;
        inputEnabled = false;
        // Every weapon left over is worth a bubble, shown one after another in a row just above
        // the bar (the icons sit closer than a bubble is wide), wrapping to a row above if need be.
        const float width = bubbleWidth(kUnthrownWeaponPoints) + kBubbleGap;
        const engine::Size device = deviceSize();
        const int perRow = std::max(1, static_cast<int>((device.width - 2 * kBubbleGap) / width));
        for (std::size_t j = 0; j < weaponQueue.size(); ++j) {
            const int column = static_cast<int>(j) % perRow, row = static_cast<int>(j) / perRow;
            const engine::Vec2 at(kBubbleGap + width * (static_cast<float>(column) + 0.5f),
                                  kHudHeight + kBubbleRowHeight * (static_cast<float>(row) + 0.5f));
            createNumberBubble(at, kUnthrownWeaponPoints, kBubbleSpacing * static_cast<float>(j));
        }
    }
    // Looked at once the bubbles of a win are out.
    const FieldSurvey field = surveyField();
    const bool settled = field.barriersStopped && !field.exploding;
    if (!won && !lost && inFlight < 1 && weaponQueue.empty() && settled) lost = true;

    if (!finished) {
        const bool quiet = !field.numberBubble && !field.ninjaSmoke;
        if (won && inFlight < 1 && noCages && settled && quiet) finished = true;
        if (lost && quiet) finished = true;
    }

    if (scoreLabel) scoreLabel->setString(std::to_string(score));

    if (finished && resultPending) {
        resultPending = false;
        showResult();
        CNLevelServices::uploadScore(sceneIndex, levelIndex, bestScore);
    }
}

// --- Results ---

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
    stars = CNLevelStarInfoTable::starsForScore(sceneIndex, levelIndex, score);
    storeHighScore();
    const std::string starKey = CNInfo::levelKey(sceneIndex, levelIndex, "Star");
    if (store->getIntegerForKey(starKey, 0) < stars) store->setIntegerForKey(starKey, stars);
    store->flush();
    suspend();
    if (engine::Node* scene = getParent())
        scene->addChild(CNWinLayer::create(this, score, stars, sceneIndex, levelIndex), 1, kWinLayerTag);
    playEffect("bg_win1.mp3");
    // The life spent on starting the level comes back.
    BKDataShare::shareData()->lifeIncrease(1);
}

void LevelLayer::showLoseResult() {
    storeHighScore();
    engine::UserDefault::getInstance()->flush();
    suspend();
    if (engine::Node* scene = getParent())
        scene->addChild(CNLoseLayer::create(this, score, 0, sceneIndex, levelIndex), 1, kLoseLayerTag);
    playEffect("bg_lose.mp3");
}

// --- Helpers the elements call ---

void LevelLayer::createNumberBubble(const engine::Vec2& point, int value, float delay) {
    CNNumberBubble* bubble = CNNumberBubble::create(value);
    if (!bubble) return;
    // Whole inside the playfield, above the bar and below the top after its rise.
    const engine::Size device = deviceSize();
    const float half = bubble->getTotalWidth() / 2 + kBubbleGap;
    const float height = bubble->getMaxHeight();
    engine::Vec2 at = point;
    if (device.width > 2 * half) at.x = std::clamp(at.x, half, device.width - half);
    at.y =
        std::clamp(at.y, kHudHeight, std::max(kHudHeight, device.height - kBubbleRise - height - kBubbleGap));
    bubble->setPosition(at);
    bubble->setVisible(false);
    addChild(bubble, 2, kBubbleTag);
    score += value;
    CNGameEvents::listener()->onBubble(value);
    bubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::EaseOut::create(engine::MoveBy::create(1, engine::Vec2(0, kBubbleRise)), 2),
        engine::ScaleTo::create(0.2f, 0), engine::RemoveSelf::create(), nullptr));
}

float LevelLayer::bubbleWidth(int value) {
    engine::RefPtr<CNNumberBubble> probe(CNNumberBubble::create(value));
    return probe ? probe->getTotalWidth() : 0;
}

bool LevelLayer::isQuiet() const {
    const FieldSurvey field = surveyField();
    return countInFlight() == 0 && !field.exploding && field.barriersStopped;
}

bool LevelLayer::hasNumberBubble() const {
    return surveyField().numberBubble;
}

bool LevelLayer::hasNinjaSmoke() const {
    return surveyField().ninjaSmoke;
}

bool LevelLayer::isExploding() const {
    return surveyField().exploding;
}

bool LevelLayer::isAllBarrierStoped() const {
    return surveyField().barriersStopped;
}

LevelLayer::FieldSurvey LevelLayer::surveyField() const {
    FieldSurvey field;
    for (engine::Node* child : getChildren()) {
        switch (child->getTag()) {
            case CNBarrier::TAG:
                if (field.barriersStopped) {
                    auto* barrier = dynamic_cast<CNBarrier*>(child);
                    b2Body* body = barrier ? barrier->getPhysicsBody() : nullptr;
                    if (body && body->GetLinearVelocity().Length() > 0.2f) field.barriersStopped = false;
                }
                break;
            case CNExplosive::TAG:
                if (!field.exploding) {
                    auto* explosive = dynamic_cast<CNExplosive*>(child);
                    field.exploding = explosive && explosive->isIgnited();
                }
                break;
            case kBubbleTag:
                field.numberBubble = true;
                break;
            case kSmokeTag:
                field.ninjaSmoke = true;
                break;
            default:
                break;
        }
    }
    return field;
}

// --- Input ---

void LevelLayer::keyBackClicked() {
    CNLevelServices::showExitConfirmDlg();
}

void LevelLayer::menuPauseCallback(engine::Ref* sender) {
    (void)sender;
    engine::Node* scene = getParent();
    CNPauseLayer* pause = scene ? CNPauseLayer::create(this) : nullptr;
    if (pause) {
        suspend();
        pause->sceneIndex = sceneIndex;
        pause->levelIndex = levelIndex;
        scene->addChild(pause, 1, kPauseLayerTag);
    }
    playEffect("anniujihuo2.wav");
}

int LevelLayer::nextWeaponKind() const {
    return weaponQueue.front()->getKind();
}

float LevelLayer::targetOffset() {
    return CNConvertDistanceFromInchToPoint(0.14f);
}

void LevelLayer::aimAt(const engine::Vec2& p) {
    const engine::Vec2 at = role->getPosition();
    const float d = -std::atan2(p.y - at.y, p.x - at.x) * 57.29578f;
    role->setFacing(d > -90 && d < 90 ? CNRole::FACING_RIGHT : CNRole::FACING_LEFT);
    touching = true;
    touchPoint = p;
}

float LevelLayer::hudTop() const {
    // 35 points is the bar's height when its picture is missing.
    return hudBar ? hudBar->getBoundingBox().getMaxY() : 35.0f;
}

void LevelLayer::beginPress(const std::vector<engine::Touch*>& touches) {
    const engine::Vec2 p = SHUtilities::getLocationByTouchesInNode(touches, this);
    const bool mouse =
        std::any_of(touches.begin(), touches.end(), [](const engine::Touch* t) { return t && t->isMouse(); });
    aimOffset = mouse ? 0.0f : targetOffset();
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
        role->setCasting(true);
        throwAim = aim;
        // The weapon leaves the hand on the third frame of the throw.
        scheduleOnce(&LevelLayer::emitWeaponLater, 3 * delay);
    }
    touching = false;
}

void LevelLayer::ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)touches, (void)event;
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
    engine::RefPtr<CNWeaponIcon> icon = weaponQueue.front();
    const engine::Vec2 p = role->getPosition();
    if (icon->getKind() >= 0 && icon->getKind() <= 3) CNGameEvents::listener()->onThrow(icon->getKind());
    switch (icon->getKind()) {
        case 0:
            createBoomerang(p, throwAim, 8);
            playEffect("gun_fire1.mp3");
            break;
        case 1:
            createTriBoomerang(p, throwAim);
            playEffect("gun_fire2.mp3");
            break;
        case 2: {
            createBomb(p, throwAim, 0);
            char sound[32];
            std::snprintf(sound, sizeof sound, "cast_weapon%d.mp3", engine::Random::shared()->nextInt(1, 3));
            playEffect(sound);
            break;
        }
        case 3:
            createStab(p, throwAim);
            playEffect("gun_fire2.mp3");
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "emitWeapon", 3193);
            break;
    }
    weaponQueue.erase(weaponQueue.begin());
    icon->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 0), engine::RemoveSelf::create(), nullptr));
    if (weaponBar) weaponBar->runAction(engine::MoveBy::create(0.2f, engine::Vec2(-kSlotSpacing, 0)));
}

CNBoomerang* LevelLayer::createBoomerang(const engine::Vec2& position, const engine::Vec2& aim,
                                         unsigned maxRebounds) {
    engine::Node* darts = getContainer(DARTS);
    if (!darts) return nullptr;
    CNBoomerang* dart = CNBoomerang::create(this, position, aim, maxRebounds, role ? role->getFlags() : 1);
    if (dart) darts->addChild(dart);
    return dart;
}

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
    shaking->setTag(0);
    runAction(shaking);
}

void LevelLayer::blast(const engine::Vec2& point, float force, float radius) {
    shake(1, SHPlatform::sharedPlatform()->getUIValue(8));
    if (!world) return;
    const b2Vec2 c = CNConvertToPhysics(point);
    const float r = radius / CN_PTM_RATIO;
    CNBlastQueryCallback callback(c, force, r);
    b2AABB box;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    world->QueryAABB(&callback, box);
}

// --- Contacts ---

void LevelLayer::BeginContact(b2Contact* contact) {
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
    contactRules.postSolve(contact);
}

// --- The scene around the playfield ---

void LevelLayer::buildBackground() {
    const engine::Size device = deviceSize();
    char name[64];
    std::snprintf(name, sizeof name, "scene/bg%d.png", sceneIndex + 1);
    if (engine::Sprite* background = CNPlaceholder::createSprite(name, device)) {
        background->setPosition(engine::Vec2(device.width / 2, device.height / 2));
        addChild(background, -3);
    }
    decoration = engine::Node::create();
    decoration->setContentSize(device);
    addChild(decoration, -1);
}

void LevelLayer::buildStars() {
    const engine::Vec2 places[4] = {{208, 280}, {260, 260}, {420, 288}, {360, 292}};
    engine::Random* random = engine::Random::shared();
    for (const engine::Vec2& place : places) {
        char name[32];
        std::snprintf(name, sizeof name, "scene/star_%d.png", random->nextInt(1, 3));
        engine::Sprite* star = CNPlaceholder::createSprite(name, engine::Size(6, 6));
        if (!star) continue;
        star->setPosition(place + engine::Vec2(CN_STD_SCREEN_POSX, CN_STD_SCREEN_POSY));
        const float wait = random->nextFloat(0, 2);
        star->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeOut::create(0.4f),
                                     engine::FadeIn::create(0.4f), nullptr)));
        decoration->addChild(star);
    }
}

void LevelLayer::buildAirship() {
    engine::Random* random = engine::Random::shared();
    airship = CNPlaceholder::createSprite("scene/feiting.png", engine::Size(40, 16));
    if (!airship) return;
    airship->setPosition(
        engine::Vec2(10 + CN_STD_SCREEN_POSX + 80 + 160 * random->nextFloat01(), 235 + CN_STD_SCREEN_POSY));
    decoration->addChild(airship);
    airshipMinX = static_cast<int>(90 + CN_STD_SCREEN_POSX);
    airshipMaxX = static_cast<int>(250 + CN_STD_SCREEN_POSX);
    airshipDirection = random->nextInt(0, 1) ? 1 : -1;
}

void LevelLayer::moveAirship() {
    if (!airship) return;
    const float x = airship->getPositionX() + static_cast<float>(airshipDirection) * 5 * kStep;
    airship->setPositionX(x);
    if (x < static_cast<float>(airshipMinX) || x > static_cast<float>(airshipMaxX))
        airshipDirection = -airshipDirection;
}

void LevelLayer::buildLights() {
    engine::Random* random = engine::Random::shared();
    lightLeft = CNPlaceholder::createSprite("scene/gs_1.png", engine::Size(12, 120));
    lightRight = CNPlaceholder::createSprite("scene/gs_2.png", engine::Size(12, 120));
    if (lightLeft) {
        lightLeft->setAnchorPoint(engine::Vec2(0.5f, 0));
        lightLeft->setPosition(engine::Vec2(110 + CN_STD_SCREEN_POSX, 25 + CN_STD_SCREEN_POSY));
        lightLeft->setRotation(-90 * random->nextFloat01());
        decoration->addChild(lightLeft, -1);
    }
    if (lightRight) {
        lightRight->setAnchorPoint(engine::Vec2(0.5f, 0));
        lightRight->setPosition(engine::Vec2(290 + CN_STD_SCREEN_POSX, 25 + CN_STD_SCREEN_POSY));
        lightRight->setRotation(90 * random->nextFloat01());
        decoration->addChild(lightRight, -1);
    }
    lightLeftDirection = random->nextInt(0, 1) ? 1 : -1;
    lightRightDirection = random->nextInt(0, 1) ? 1 : -1;
}

void LevelLayer::rotateLight() {
    const float step = 15 * kStep;
    if (lightLeft) {
        const float r = lightLeft->getRotation() + static_cast<float>(lightLeftDirection) * step;
        lightLeft->setRotation(r);
        if (r < -90 || r > 45) lightLeftDirection = -lightLeftDirection;
    }
    if (lightRight) {
        const float r = lightRight->getRotation() + static_cast<float>(lightRightDirection) * step;
        lightRight->setRotation(r);
        if (r < -45 || r > 90) lightRightDirection = -lightRightDirection;
    }
}

void LevelLayer::buildTrain() {
    const engine::Size device = deviceSize();
    if (engine::Sprite* far = CNPlaceholder::createSprite("scene/bg3_1.png", engine::Size(480, 80))) {
        far->setPosition(engine::Vec2(device.width / 2, device.height / 2 + 90));
        addChild(far, -5);
    }
    engine::Sprite* train = CNPlaceholder::createSprite("scene/train.png", engine::Size(240, 24));
    if (!train) return;
    const engine::Vec2 start(960, device.height / 2 + 56);
    train->setPosition(start);
    addChild(train, -4);
    train->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1.2f, engine::Vec2(-1440, 0)),
                                 engine::DelayTime::create(2), engine::Place::create(start), nullptr)));
}

void LevelLayer::buildFrame() {
    const engine::Size device = deviceSize();
    const float px = CN_STD_SCREEN_POSX, py = CN_STD_SCREEN_POSY;
    struct Piece {
        std::string name;
        engine::Size size;
        engine::Vec2 anchor;
        engine::Vec2 position;
        int z;
    };
    char ground[32];
    std::snprintf(ground, sizeof ground, "scene/ground%d.png", sceneIndex + 1);
    const Piece pieces[] = {
        {"scene/wall_left.png", {10, 310}, {1, 1}, {10 + px, 310 + py}, 0},
        {"scene/wall_right.png", {10, 310}, {0, 1}, {470 + px, 310 + py}, 0},
        {"scene/wall_top.png", {device.width, 10}, {0.5f, 0}, {device.width / 2, 310 + py}, 0},
        {ground, {device.width, 35}, {0.5f, 1}, {device.width / 2, 35 + py}, -1},
    };
    for (const Piece& piece : pieces) {
        engine::Sprite* sprite = CNPlaceholder::createSprite(piece.name, piece.size);
        if (!sprite) continue;
        sprite->setAnchorPoint(piece.anchor);
        sprite->setPosition(piece.position);
        decoration->addChild(sprite, piece.z);
    }
}

void LevelLayer::buildHud() {
    const engine::Size device = deviceSize();
    hudBar = CNPlaceholder::createSprite("game/game_bar.png", engine::Size(device.width, 35));
    if (!hudBar) return;
    hudBar->setPosition(engine::Vec2(device.width / 2, 17.5f));
    addChild(hudBar, 1);
    const float c = hudBar->getContentSize().height / 2;

    for (int i = 0; i < kSlots; ++i) {
        if (engine::Sprite* slot =
                CNPlaceholder::createSprite("game/weapon_slot.png", engine::Size(24, 24))) {
            slot->setPosition(engine::Vec2(kSlotSpacing * static_cast<float>(i + 1), c));
            hudBar->addChild(slot);
        }
    }

    SHLanguages* texts = SHLanguages::curLanguages();
    if (engine::Label* scoreTitle =
            engine::Label::create(texts->valueForString("SCORE"), "Helvetica-Bold", 12)) {
        // The title then the digits after it, left to right: eight digits fit before the stage.
        scoreTitle->setAnchorPoint(engine::Vec2(0, 0.5f));
        scoreTitle->setPosition(engine::Vec2(kScoreTitleX, c));
        scoreTitle->setColor(engine::Color3B(56, 255, 155));
        hudBar->addChild(scoreTitle);
        scoreLabel = engine::Label::create("0", "Helvetica-Bold", 12);
        if (scoreLabel) {
            const engine::Size title = scoreTitle->getContentSize();
            scoreLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
            scoreLabel->setPosition(engine::Vec2(title.width + 5, title.height / 2));
            scoreTitle->addChild(scoreLabel);
        }
    }
    if (engine::Label* stageTitle =
            engine::Label::create(texts->valueForString("STAGE"), "Helvetica-Bold", 12)) {
        stageTitle->setAnchorPoint(engine::Vec2(1, 0.5f));
        stageTitle->setPosition(engine::Vec2(kStageTitleRight, c));
        stageTitle->setColor(engine::Color3B(250, 205, 37));
        hudBar->addChild(stageTitle);
        const engine::Size titleSize = stageTitle->getContentSize();
        if (engine::Label* name =
                engine::Label::create(CNInfo::getLevelStr(sceneIndex, levelIndex), "Helvetica-Bold", 12)) {
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(engine::Vec2(titleSize.width + 8, titleSize.height / 2));
            stageTitle->addChild(name);
        }
    }

    engine::Sprite* normal = CNPlaceholder::createSprite("game/game_pause1.png", engine::Size(28, 28));
    engine::Sprite* pressed = CNPlaceholder::createSprite("game/game_pause2.png", engine::Size(28, 28));
    engine::MenuItemSprite* pause =
        engine::MenuItemSprite::create(normal, pressed, this, &LevelLayer::menuPauseCallback);
    if (engine::Menu* menu = pause ? engine::Menu::create(pause, nullptr) : nullptr) {
        menu->setPosition(engine::Vec2::ZERO);
        pause->setPosition(engine::Vec2(418, c - 2));
        hudBar->addChild(menu);
    }
}

// --- Loading the level file ---

void LevelLayer::initPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0, -10));
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(true);
    world->SetContactListener(this);
}

CNWall* LevelLayer::createWall() {
    if (!world) return nullptr;
    CNWall* wall = CNWall::create(*world);
    if (wall) addChild(wall);
    return wall;
}

void LevelLayer::loadLevel() {
    initPhysics();
    createWall();
    weaponQueue.clear();
    weaponCount = 0;
    rolePositionSeen = false;
    const std::pair<ContainerTag, int> made[] = {
        {DARTS, 2}, {BOMBS, 2}, {BACK_FLAGS, 0}, {COMPANIONS, 1}, {STABS, 2}};
    for (const auto& [tag, z] : made) {
        containers[tag] = engine::Node::create();
        addChild(containers[tag].get(), z, tag);
    }
    weaponBar = engine::Node::create();
    if (hudBar) {
        weaponBar->setPosition(engine::Vec2(kSlotSpacing, hudBar->getContentSize().height / 2));
        hudBar->addChild(weaponBar);
    } else {
        addChild(weaponBar, 1);
    }

    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(CNInfo::sceneKey(sceneIndex), levelIndex);
    store->flush();

    const CNLevelFile file =
        CNLevelFile::read(levelFile.empty() ? levelFileName(sceneIndex, levelIndex) : levelFile);
    if (file.isEmpty()) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 661);
    loadFailed = !file.hasElements();
    for (const CNLevelFile::Entry& entry : file.getEntries()) {
        if (!entry.hasCode) {
            // Nothing to tell what the entry is.
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 798);
            continue;
        }
        loadElement(entry.code, entry.position, entry.angle);
    }
    if (rolePositionSeen) {
        createRole(rolePosition);
    } else {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 812);
    }
    playEffect("level_start.mp3");
}

void LevelLayer::loadElement(const CNLevelCode& code, const engine::Vec2& position, int angle) {
    switch (code.type()) {
        case CNLevelCode::TERRAIN:
            // A short code still builds a terrain: the missing digits read as 0.
            if (code.length() < 5) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 705);
            createTerrain(position, angle, code.digit(2), 10 * code.digit(3) + code.digit(4));
            break;
        case CNLevelCode::ROLE:
            rolePosition = position;
            rolePositionSeen = true;
            break;
        case CNLevelCode::WEAPON:
            addWeaponIcon(code.digit(2));
            break;
        case CNLevelCode::BARRIER:
            createBarrier(position, angle, code.digit(2), code.digit(3));
            break;
        case CNLevelCode::ROTARY_BOARD:
            createRotaryBoard(position, code.digit(2), code.digitOrZero(3));
            break;
        case CNLevelCode::COMPANION:
            createCompanion(position, code.digitOrZero(2));
            break;
        case CNLevelCode::ENEMY: {
            const int facing = code.digitOrZero(4);
            createEnemy(position, code.digit(2), code.digitOrZero(3), facing % 2 == 1, facing > 1);
            break;
        }
        case CNLevelCode::EXPLOSIVE:
            createExplosive(position);
            break;
        case CNLevelCode::BACK_FLAG:
            createBackFlag(position);
            break;
        case CNLevelCode::GUN:
            createGun(position, angle, code.digitOrZero(3));
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 798);
            break;
    }
}

void LevelLayer::addWeaponIcon(int kind) {
    const std::string image = CNWeaponIcon::imageForKind(kind);
    if (image.empty()) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 736);
    CNWeaponIcon* icon = CNWeaponIcon::create(image, kind);
    if (!icon) return;
    icon->setPosition(engine::Vec2(kSlotSpacing * static_cast<float>(weaponCount), 0));
    if (weaponBar) weaponBar->addChild(icon);
    weaponQueue.emplace_back(icon);
    ++weaponCount;
}

// --- Element factories ---

CNTerrain* LevelLayer::createTerrain(const engine::Vec2& position, int angle, int shape, int variant) {
    std::string prefix = CNTerrainTable::imagePrefix(sceneIndex);
    if (prefix.empty()) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 896);
        prefix = CNTerrainTable::imagePrefix(0);
    }
    if (!CNTerrainTable::isKnownShape(shape)) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 912);
    if (!CNTerrainTable::isKnown(shape, variant)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 933);
        return nullptr;
    }
    if (!world) return nullptr;
    CNTerrain* terrain = CNTerrain::create(*world, CNTerrainTable::imageName(prefix, shape, variant),
                                           position, angle, shape, variant);
    if (terrain) addChild(terrain, 0);
    return terrain;
}

CNRole* LevelLayer::createRole(const engine::Vec2& position) {
    int character = static_cast<int>(BKDataGame::shareGame()->characterID) - 1;
    if (character < 0 || character > 2) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createRole", 1082);
        // The record may come from outside; play on as the first character.
        character = 0;
    }
    const int firstKind = weaponQueue.empty() ? 0 : weaponQueue.front()->getKind();
    CNRole* made = CNRole::create(this, character, firstKind);
    if (!made) return nullptr;
    made->setAnchorPoint(engine::Vec2(0.5f, 0.42f));
    made->setPosition(position);
    made->setFacing(position.x < deviceSize().width / 2 ? CNRole::FACING_RIGHT : CNRole::FACING_LEFT);
    addChild(made, 1);
    engine::Sprite* eyeLine = CNPlaceholder::createSprite("scene/eyeline.png", engine::Size(120, 4));
    engine::Sprite* target = CNPlaceholder::createSprite("scene/target.png", engine::Size(16, 16));
    if (eyeLine) {
        eyeLine->setAnchorPoint(engine::Vec2(0, 0.5f));
        eyeLine->setPosition(position);
        eyeLine->setVisible(false);
        addChild(eyeLine, 2);
    }
    if (target) {
        target->setVisible(false);
        addChild(target, 2);
    }
    made->setAimMarks(eyeLine, target);
    if (CNAimGuide::isEnabled()) {
        CNAimGuide* guide = CNAimGuide::create();
        addChild(guide, 2);
        made->setAimGuide(guide);
    }
    role = made;
    return made;
}

CNBarrier* LevelLayer::createBarrier(const engine::Vec2& position, int angle, int material, int variant) {
    if (!CNBarrierTable::isKnownMaterial(material)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createBarrier", 1341);
        return nullptr;
    }
    if (!CNBarrierTable::row(material, variant)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createBarrier", 1423);
        return nullptr;
    }
    if (!world) return nullptr;
    CNBarrier* barrier = CNBarrier::create(*world, position, angle, material, variant);
    if (barrier) addChild(barrier, 0, CNBarrier::TAG);
    return barrier;
}

CNRotaryBoard* LevelLayer::createRotaryBoard(const engine::Vec2& position, int size, int direction) {
    if (!world) return nullptr;
    // A size outside the table has no board to build; the entry is left out.
    CNRotaryBoard* board = CNRotaryBoard::create(*world, position, size, direction);
    if (board) addChild(board);
    return board;
}

CNCompanion* LevelLayer::createCompanion(const engine::Vec2& position, int strength) {
    engine::Node* cages = getContainer(COMPANIONS);
    if (!world || !cages) return nullptr;
    CNCompanion* companion = CNCompanion::create(*world, position, strength);
    if (!companion) return nullptr;
    companion->setLevelHost(this);
    cages->addChild(companion);
    return companion;
}

CNEnemy* LevelLayer::createEnemy(const engine::Vec2& position, int type, int variant, bool mirrored,
                                 bool fast) {
    if (!world) return nullptr;
    CNEnemy* enemy = nullptr;
    switch (type) {
        case 0:
            enemy = CNEnemy1::create(*world, position, variant, mirrored, fast);
            break;
        case 1:
            enemy = CNEnemy2::create(*world, position, variant, mirrored);
            break;
        case 2:
            enemy = CNEnemy3::create(*world, position, variant, mirrored, fast);
            break;
        case 3:
            enemy = CNEnemy4::create(*world, position, variant, mirrored, fast);
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createEnemy", 1694);
            return nullptr;
    }
    if (!enemy) return nullptr;
    enemy->setLevelHost(this);
    if (type == 1 && variant >= 1) {
        if (CNShield* shield = createShield(position, enemy->getDirection())) {
            shield->setEnemy(enemy);
            enemy->setShield(shield);
            if (variant >= 2) {
                if (CNCover* cover = createCover(position + engine::Vec2(0, -CNCover::kDrop))) {
                    cover->setEnemy(enemy);
                    enemy->setCover(cover);
                    enemy->setProtected(true);
                    shield->setLocked(true);
                }
            }
        }
    }
    addChild(enemy, 1);
    return enemy;
}

CNShield* LevelLayer::createShield(const engine::Vec2& position, int direction) {
    if (!world) return nullptr;
    CNShield* shield = CNShield::create(*world, position, direction);
    if (shield) addChild(shield, 1);
    return shield;
}

CNCover* LevelLayer::createCover(const engine::Vec2& position) {
    if (!world) return nullptr;
    CNCover* cover = CNCover::create(*world, position);
    if (cover) addChild(cover, 1);
    return cover;
}

CNExplosive* LevelLayer::createExplosive(const engine::Vec2& position) {
    if (!world) return nullptr;
    CNExplosive* explosive = CNExplosive::create(*world, position);
    if (!explosive) return nullptr;
    explosive->setLevelHost(this);
    addChild(explosive, 0, CNExplosive::TAG);
    return explosive;
}

engine::Node* LevelLayer::createBackFlag(const engine::Vec2& position) {
    engine::Node* flags = getContainer(BACK_FLAGS);
    if (!flags) return nullptr;
    engine::Node* flag = engine::Node::create();
    flag->setPosition(position);
    flags->addChild(flag);
    return flag;
}

CNGun* LevelLayer::createGun(const engine::Vec2& position, int angle, int variant) {
    if (!world) return nullptr;
    CNGun* gun = CNGun::create(*world, position, angle, variant);
    if (!gun) return nullptr;
    gun->setLevelHost(this);
    addChild(gun, 1);
    return gun;
}
