/*
 * Turns a level file into a playable layer. build makes the layer and hands it to a short-lived
 * builder, whose loadLevel sets up the physics world, the containers and the weapon row, then
 * reads the entries one by one. loadElement picks the create method from each entry's code, and
 * that method makes the object and adds it to the level. The hero is made last, from the position
 * noted on the way, because it needs the finished weapon queue. Bad entries are reported and
 * mostly skipped, so one of them does not stop the rest.
 */
#include "CNLevelBuilder.h"

#include <string>
#include <utility>

#include "CNAimGuide.h"
#include "CNBarrier.h"
#include "CNBarrierTable.h"
#include "CNCommon.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy1.h"
#include "CNEnemy2.h"
#include "CNEnemy3.h"
#include "CNEnemy4.h"
#include "CNExplosive.h"
#include "CNGun.h"
#include "CNInfo.h"
#include "CNLevelCode.h"
#include "CNLevelFile.h"
#include "CNPlaceholder.h"
#include "CNRole.h"
#include "CNRotaryBoard.h"
#include "CNShield.h"
#include "CNTerrain.h"
#include "CNTerrainTable.h"
#include "CNWall.h"
#include "CNWeaponIcon.h"
#include "DataObjects/BKDataGame.h"
#include "LevelLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

namespace {

engine::Size deviceSize() {
    return SHPlatform::sharedPlatform()->getDeviceSize();
}

}  // namespace

LevelLayer* CNLevelBuilder::build(int sceneIndex, int levelIndex, const std::string& file,
                                  LevelLayer::PracticeEnd practiceEnd) {
    engine::RefPtr<LevelLayer> layer =
        engine::RefPtr<LevelLayer>::adopt(new LevelLayer(sceneIndex, levelIndex));
    // Set before loadLevel runs, since that chooses the file to read by this name.
    layer->levelFile = file;
    layer->practiceEnd = std::move(practiceEnd);
    // On failure the RefPtr still owns the layer and releases it on return.
    if (!layer->init()) return nullptr;
    // Ownership passes from the RefPtr to the autorelease pool, so the caller must add the layer
    // to a scene or retain it.
    LevelLayer* raw = layer.detach();
    raw->autorelease();
    raw->setTag(LevelLayer::kLayerTag);
    CNLevelBuilder(*raw).loadLevel();
    SHUtilities::scaleLayerToMiddleBottom(raw, deviceSize());
    return raw;
}

void CNLevelBuilder::initPhysics() {
    level.world = std::make_unique<b2World>(b2Vec2(0, -10));
    // Bodies at rest go on being simulated instead of being put to sleep.
    level.world->SetAllowSleeping(false);
    // Keeps fast bodies from passing through thin static ones between two steps.
    level.world->SetContinuousPhysics(true);
    // The world keeps a plain pointer to the level, which therefore has to live as long as the
    // world steps.
    level.world->SetContactListener(&level);
}

CNWall* CNLevelBuilder::createWall() {
    if (!level.world) return nullptr;
    CNWall* wall = CNWall::create(*level.world);
    if (wall) level.addChild(wall);
    return wall;
}

void CNLevelBuilder::loadLevel() {
    // Comes first: the wall and the other create methods for physics objects return null while
    // there is no world.
    initPhysics();
    createWall();
    level.weaponQueue.clear();
    // Also the column of the next icon, so it has to start at 0 together with the empty queue.
    level.weaponCount = 0;
    level.rolePositionSeen = false;
    // Each container with its z order. They must exist before the entries are read, because
    // companions and back flags are added to theirs and are left out if it is null.
    const std::pair<CNLevelHost::ContainerTag, int> made[] = {{CNLevelHost::DARTS, 2},
                                                              {CNLevelHost::BOMBS, 2},
                                                              {CNLevelHost::BACK_FLAGS, 0},
                                                              {CNLevelHost::COMPANIONS, 1},
                                                              {CNLevelHost::STABS, 2}};
    for (const auto& [tag, z] : made) {
        level.containers[tag] = engine::Node::create();
        level.addChild(level.containers[tag].get(), z, tag);
    }
    level.weaponBar = engine::Node::create();
    if (level.hud.getBar()) {
        // One spacing in, where the first slot is centred, so icon positions can count from 0.
        level.weaponBar->setPosition(
            engine::Vec2(LevelLayer::kSlotSpacing, level.hud.getBar()->getContentSize().height / 2));
        level.hud.getBar()->addChild(level.weaponBar);
    } else {
        // Without a bar the icons hang on the layer itself, so the weapons still work as a queue.
        level.addChild(level.weaponBar, 1);
    }

    // A practice run (a level tried out from the editor) keeps nothing.
    if (!level.isPractice()) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // The same key that CNInfo::getLevelIndexOfScene reads, so this level becomes the last one
        // started in its stage.
        store->setIntegerForKey(CNInfo::sceneKey(level.sceneIndex), level.levelIndex);
        store->flush();
    }

    // A file name given to build wins over the name made from the stage and level numbers.
    const CNLevelFile file = CNLevelFile::read(
        level.levelFile.empty() ? LevelLayer::levelFileName(level.sceneIndex, level.levelIndex)
                                : level.levelFile);
    if (file.isEmpty()) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 661);
    // Only a flag for others to read; loading goes on, and with no entries the loop below does
    // nothing.
    level.loadFailed = !file.hasElements();
    for (const CNLevelFile::Entry& entry : file.getEntries()) {
        if (!entry.hasCode) {
            // Nothing to tell what the entry is.
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 798);
            continue;
        }
        loadElement(entry.code, entry.position, entry.angle);
    }
    if (level.rolePositionSeen) {
        // Must follow the loop: createRole takes its first weapon from the front of the queue, and
        // the weapon entries may stand after the hero's in the file.
        createRole(level.rolePosition);
    } else {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 812);
    }
    CNPlayEffect("level_start.mp3");
}

// The digits from index 2 on describe the element, and their meaning depends on the type. Where
// digitOrZero is used, a short code is accepted without a report here and stands for the plain
// variant 0.
void CNLevelBuilder::loadElement(const CNLevelCode& code, const engine::Vec2& position, int angle) {
    switch (code.type()) {
        case CNLevelCode::TERRAIN:
            // A short code still builds a terrain: the missing digits read as 0.
            if (code.length() < 5) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 705);
            // One digit for the shape and two for the variant: digits 2, 1, 3 mean shape 2,
            // variant 13.
            createTerrain(position, angle, code.digit(2), 10 * code.digit(3) + code.digit(4));
            break;
        case CNLevelCode::ROLE:
            // Only noted here. If the file holds several such entries the last one counts, and a
            // single hero is made.
            level.rolePosition = position;
            level.rolePositionSeen = true;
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
            // One digit holds two choices, odd for mirrored and above 1 for fast: 0 is neither, 1
            // mirrored, 2 fast, 3 both.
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
            // The gun's variant stands at index 3; the digit at index 2 is not read.
            createGun(position, angle, code.digitOrZero(3));
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 798);
            break;
    }
}

void CNLevelBuilder::addWeaponIcon(int kind) {
    const std::string image = CNWeaponIcon::imageForKind(kind);
    if (image.empty()) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "loadLevel", 736);
    CNWeaponIcon* icon = CNWeaponIcon::create(image, kind);
    // Queue and count are left alone when there is no icon, so the next weapon takes this column
    // and no gap appears.
    if (!icon) return;
    // Relative to the weapon row: the third icon is at two spacings there, three from the bar's
    // left edge, on the third slot.
    icon->setPosition(engine::Vec2(LevelLayer::kSlotSpacing * static_cast<float>(level.weaponCount), 0));
    if (level.weaponBar) level.weaponBar->addChild(icon);
    level.weaponQueue.emplace_back(icon);
    ++level.weaponCount;
}

CNTerrain* CNLevelBuilder::createTerrain(const engine::Vec2& position, int angle, int shape, int variant) {
    std::string prefix = CNTerrainTable::imagePrefix(level.sceneIndex);
    if (prefix.empty()) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 896);
        // A stage without pictures of its own is drawn with those of the first stage, so the level
        // can still be built.
        prefix = CNTerrainTable::imagePrefix(0);
    }
    // Only reports the shape; the next check decides whether a terrain is built.
    if (!CNTerrainTable::isKnownShape(shape)) CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 912);
    if (!CNTerrainTable::isKnown(shape, variant)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createTerrain", 933);
        return nullptr;
    }
    if (!level.world) return nullptr;
    CNTerrain* terrain = CNTerrain::create(*level.world, CNTerrainTable::imageName(prefix, shape, variant),
                                           position, angle, shape, variant);
    if (terrain) level.addChild(terrain, 0);
    return terrain;
}

CNRole* CNLevelBuilder::createRole(const engine::Vec2& position) {
    // The stored number counts from 1, the index from 0: 1 to 3 become 0 to 2, while 0 or 4 fall
    // outside and are replaced below.
    int character = static_cast<int>(BKDataGame::shareGame()->characterID) - 1;
    if (character < 0 || character > 2) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createRole", 1082);
        // The record may come from outside; play on as the first character.
        character = 0;
    }
    // Kind 0 stands in when the level gives no weapons.
    const int firstKind = level.weaponQueue.empty() ? 0 : level.weaponQueue.front()->getKind();
    CNRole* made = CNRole::create(&level, character, firstKind);
    if (!made) return nullptr;
    made->setAnchorPoint(engine::Vec2(0.5f, 0.42f));
    made->setPosition(position);
    // Faces the middle of the screen: on a width of 480, a hero at x 100 looks right and one at
    // exactly 240 looks left.
    made->setFacing(position.x < deviceSize().width / 2 ? CNRole::FACING_RIGHT : CNRole::FACING_LEFT);
    level.addChild(made, 1);
    engine::Sprite* eyeLine = CNPlaceholder::createSprite("scene/eyeline.png", engine::Size(120, 4));
    engine::Sprite* target = CNPlaceholder::createSprite("scene/target.png", engine::Size(16, 16));
    if (eyeLine) {
        // Anchored at its left end, so that turning the line swings it about the hero's position
        // and not about its own middle.
        eyeLine->setAnchorPoint(engine::Vec2(0, 0.5f));
        eyeLine->setPosition(position);
        eyeLine->setVisible(false);
        // A child of the level and not of the hero, so it does not inherit the hero's own turning
        // or scaling.
        level.addChild(eyeLine, 2);
    }
    if (target) {
        target->setVisible(false);
        level.addChild(target, 2);
    }
    // Either mark may be null when its picture could not be made.
    made->setAimMarks(eyeLine, target);
    if (CNAimGuide::isEnabled()) {
        CNAimGuide* guide = CNAimGuide::create();
        level.addChild(guide, 2);
        made->setAimGuide(guide);
    }
    level.role = made;
    return made;
}

CNBarrier* CNLevelBuilder::createBarrier(const engine::Vec2& position, int angle, int material, int variant) {
    // Material and variant are tested apart, so the report tells which of the two is wrong; either
    // way the entry is left out.
    if (!CNBarrierTable::isKnownMaterial(material)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createBarrier", 1341);
        return nullptr;
    }
    if (!CNBarrierTable::row(material, variant)) {
        CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createBarrier", 1423);
        return nullptr;
    }
    if (!level.world) return nullptr;
    CNBarrier* barrier = CNBarrier::create(*level.world, position, angle, material, variant);
    if (barrier) level.addChild(barrier, 0, CNBarrier::TAG);
    return barrier;
}

CNRotaryBoard* CNLevelBuilder::createRotaryBoard(const engine::Vec2& position, int size, int direction) {
    if (!level.world) return nullptr;
    // A size outside the table has no board to build; the entry is left out.
    CNRotaryBoard* board = CNRotaryBoard::create(*level.world, position, size, direction);
    if (board) level.addChild(board);
    return board;
}

CNCompanion* CNLevelBuilder::createCompanion(const engine::Vec2& position, int strength) {
    engine::Node* cages = level.getContainer(CNLevelHost::COMPANIONS);
    if (!level.world || !cages) return nullptr;
    CNCompanion* companion = CNCompanion::create(*level.world, position, strength);
    if (!companion) return nullptr;
    // Set before the cage joins the level, so the host is there from its first update on.
    companion->setLevelHost(&level);
    cages->addChild(companion);
    return companion;
}

// Types 0 to 3 choose CNEnemy1 to CNEnemy4, and any other type is reported and left out. CNEnemy2
// takes no fast flag, so that choice has no effect on type 1.
CNEnemy* CNLevelBuilder::createEnemy(const engine::Vec2& position, int type, int variant, bool mirrored,
                                     bool fast) {
    if (!level.world) return nullptr;
    CNEnemy* enemy = nullptr;
    switch (type) {
        case 0:
            enemy = CNEnemy1::create(*level.world, position, variant, mirrored, fast);
            break;
        case 1:
            enemy = CNEnemy2::create(*level.world, position, variant, mirrored);
            break;
        case 2:
            enemy = CNEnemy3::create(*level.world, position, variant, mirrored, fast);
            break;
        case 3:
            enemy = CNEnemy4::create(*level.world, position, variant, mirrored, fast);
            break;
        default:
            CNReportAssert(CN_SOURCE_LEVEL_LAYER, "createEnemy", 1694);
            return nullptr;
    }
    if (!enemy) return nullptr;
    enemy->setLevelHost(&level);
    // Only type 1 carries extras, and they build up: variant 0 has none, 1 a shield, 2 and above a
    // shield and a cover.
    if (type == 1 && variant >= 1) {
        if (CNShield* shield = createShield(position, enemy->getDirection())) {
            // Enemy and shield are told of each other, so either can reach its partner; the cover
            // below is tied in the same way.
            shield->setEnemy(enemy);
            enemy->setShield(shield);
            if (variant >= 2) {
                // Stands kDrop below the enemy. It is made only once the shield exists, so
                // protection and the locked shield always come with both pieces.
                if (CNCover* cover = createCover(position + engine::Vec2(0, -CNCover::kDrop))) {
                    cover->setEnemy(enemy);
                    enemy->setCover(cover);
                    enemy->setProtected(true);
                    shield->setLocked(true);
                }
            }
        }
    }
    level.addChild(enemy, 1);
    return enemy;
}

CNShield* CNLevelBuilder::createShield(const engine::Vec2& position, int direction) {
    if (!level.world) return nullptr;
    CNShield* shield = CNShield::create(*level.world, position, direction);
    if (shield) level.addChild(shield, 1);
    return shield;
}

CNCover* CNLevelBuilder::createCover(const engine::Vec2& position) {
    if (!level.world) return nullptr;
    CNCover* cover = CNCover::create(*level.world, position);
    if (cover) level.addChild(cover, 1);
    return cover;
}

CNExplosive* CNLevelBuilder::createExplosive(const engine::Vec2& position) {
    if (!level.world) return nullptr;
    CNExplosive* explosive = CNExplosive::create(*level.world, position);
    if (!explosive) return nullptr;
    // Needs the host set here, like the other objects that act on the level.
    explosive->setLevelHost(&level);
    level.addChild(explosive, 0, CNExplosive::TAG);
    return explosive;
}

engine::Node* CNLevelBuilder::createBackFlag(const engine::Vec2& position) {
    engine::Node* flags = level.getContainer(CNLevelHost::BACK_FLAGS);
    if (!flags) return nullptr;
    // A bare node without a picture: it only marks a position, which can be found through its
    // container.
    engine::Node* flag = engine::Node::create();
    flag->setPosition(position);
    flags->addChild(flag);
    return flag;
}

CNGun* CNLevelBuilder::createGun(const engine::Vec2& position, int angle, int variant) {
    if (!level.world) return nullptr;
    CNGun* gun = CNGun::create(*level.world, position, angle, variant);
    if (!gun) return nullptr;
    // Without the host, CNGun::emitShell returns at once and the gun never fires.
    gun->setLevelHost(&level);
    level.addChild(gun, 1);
    return gun;
}
