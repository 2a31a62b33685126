// Reading level files: the file name, what each element code builds, the malformed entries that
// are reported while loading goes on, the character and the weapon bar.
#include <box2d/box2d.h>

#include <cmath>

#include "CNLevelBuilder.h"
#include "CNBarrier.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "CNGun.h"
#include "CNRole.h"
#include "CNRotaryBoard.h"
#include "CNShield.h"
#include "CNTerrain.h"
#include "CNWall.h"
#include "CNWeaponIcon.h"
#include "GameplayTest.h"

namespace {

using LevelLoaderTest = GameplayTest;

template <class T>
std::vector<T*> childrenOf(const engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

TEST_F(LevelLoaderTest, FileNamesCarryStageAndTwoDigitLevel) {
    EXPECT_EQ(LevelLayer::levelFileName(0, 0), "level000.plist");
    EXPECT_EQ(LevelLayer::levelFileName(0, 5), "level005.plist");
    EXPECT_EQ(LevelLayer::levelFileName(1, 11), "level111.plist");
    EXPECT_EQ(LevelLayer::levelFileName(3, 10), "level310.plist");
    EXPECT_EQ(LevelLayer::levelFileName(3, 59), "level359.plist");
    // The loader really opens that name: stage 2 level 12 finds its file and loads cleanly.
    LevelLayer* layer = startLevel("named", 1, 11);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_NE(layer->getRole(), nullptr);
}

TEST_F(LevelLoaderTest, EveryElementCodeBuildsItsElement) {
    LevelLayer* layer = startLevel("dispatch");
    EXPECT_TRUE(engine::MessageBox::shown().empty()) << engine::MessageBox::shown().front().text;

    ASSERT_EQ(childrenOf<CNTerrain>(layer).size(), 1u);
    EXPECT_EQ(childrenOf<CNTerrain>(layer)[0]->getShape(), 0);
    EXPECT_EQ(childrenOf<CNWall>(layer).size(), 1u);
    ASSERT_NE(layer->getRole(), nullptr);
    EXPECT_EQ(layer->getRole()->getPosition(), engine::Vec2(60, 80));
    EXPECT_EQ(layer->getWeaponQueue().size(), 1u);

    ASSERT_EQ(childrenOf<CNBarrier>(layer).size(), 1u);
    const CNBarrier* barrier = childrenOf<CNBarrier>(layer)[0];
    EXPECT_EQ(barrier->getMaterial(), 1);
    EXPECT_EQ(barrier->getVariant(), 0);
    EXPECT_EQ(barrier->getTag(), CNBarrier::TAG);

    ASSERT_EQ(childrenOf<CNRotaryBoard>(layer).size(), 1u);
    EXPECT_EQ(childrenOf<CNRotaryBoard>(layer)[0]->getSize(), 0);
    EXPECT_EQ(childrenOf<CNRotaryBoard>(layer)[0]->getDirection(), 1);

    engine::Node* cages = layer->getChildByTag(LevelLayer::COMPANIONS);
    ASSERT_EQ(childrenOf<CNCompanion>(cages).size(), 1u);
    EXPECT_EQ(childrenOf<CNCompanion>(cages)[0]->getHitPoints(), 1);

    const auto enemies = childrenOf<CNEnemy>(layer);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->getEnemyKind(), 1);
    EXPECT_EQ(enemies[1]->getEnemyKind(), 2);
    // A shield bearer of variant 2: shield and cover, protected, the shield locked.
    ASSERT_NE(enemies[1]->getShield(), nullptr);
    ASSERT_NE(enemies[1]->getCover(), nullptr);
    EXPECT_TRUE(enemies[1]->isProtected());
    EXPECT_TRUE(enemies[1]->getShield()->isLocked());
    EXPECT_EQ(enemies[1]->getCover()->getPosition(), engine::Vec2(420, 140));

    EXPECT_EQ(childrenOf<CNExplosive>(layer).size(), 1u);
    EXPECT_EQ(layer->getChildByTag(LevelLayer::BACK_FLAGS)->getChildrenCount(), 1u);
    ASSERT_EQ(childrenOf<CNGun>(layer).size(), 1u);
    EXPECT_FLOAT_EQ(childrenOf<CNGun>(layer)[0]->getRotation(), 30);

    // Every element but the rotary board is the user data of its own body.
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<PhysicsSprite*>(child);
        if (!sprite || !sprite->getPhysicsBody()) continue;
        if (dynamic_cast<CNRotaryBoard*>(sprite)) {
            EXPECT_EQ(PhysicsSprite::spriteOfBody(sprite->getPhysicsBody()), nullptr);
        } else {
            EXPECT_EQ(PhysicsSprite::spriteOfBody(sprite->getPhysicsBody()), sprite);
            EXPECT_EQ(PhysicsSprite::kindOfBody(sprite->getPhysicsBody()), sprite->getKind());
        }
    }
}

TEST_F(LevelLoaderTest, MalformedEntriesAreReportedAndLoadingGoesOn) {
    LevelLayer* layer = startLevel("malformed");
    // In file order: short terrain, weapon kind 5, type 12, material 9, glass variant 8,
    // terrain shape 5 (name and shape), circle variant 9, enemy type 5, material 'x', no id, no role.
    EXPECT_EQ(assertLines(),
              (std::vector<int>{705, 736, 798, 1341, 1423, 912, 933, 933, 1694, 1341, 798, 812}));
    for (const auto& box : engine::MessageBox::shown()) {
        EXPECT_EQ(box.text.rfind("jni/../../Classes/Game/CNLevelLayer function:", 0), 0u) << box.text;
    }
    EXPECT_EQ(engine::MessageBox::shown().front().text,
              "jni/../../Classes/Game/CNLevelLayer function:loadLevel line:705");
    // The short terrain code still built a piece (rectangle 0), the weapon of the unknown kind is
    // kept without a picture, and the last entry of the file was loaded.
    ASSERT_EQ(childrenOf<CNTerrain>(layer).size(), 1u);
    EXPECT_EQ(childrenOf<CNTerrain>(layer)[0]->getShape(), 1);
    ASSERT_EQ(layer->getWeaponQueue().size(), 1u);
    EXPECT_EQ(layer->getWeaponQueue()[0]->getKind(), 5);
    EXPECT_EQ(childrenOf<CNBarrier>(layer).size(), 1u);
    EXPECT_TRUE(childrenOf<CNRotaryBoard>(layer).empty());
    EXPECT_EQ(layer->getRole(), nullptr);
    // The level still runs.
    driver.runFrames(3);
}

TEST_F(LevelLoaderTest, FilesWithoutElements) {
    startLevel("empty");
    EXPECT_EQ(assertLines(), (std::vector<int>{661, 812}));
    engine::MessageBox::clear();
    resetEngine();
    LevelLayer* layer = startLevel("noelement");
    EXPECT_EQ(assertLines(), (std::vector<int>{812}));
    EXPECT_EQ(layer->getWeaponCount(), 0);
    engine::MessageBox::clear();
    resetEngine();
    startLevel("no-such-folder");
    EXPECT_EQ(assertLines(), (std::vector<int>{661, 812}));
}

TEST_F(LevelLoaderTest, TheLaterCharacterEntryWins) {
    LevelLayer* layer = startLevel("tworoles");
    ASSERT_NE(layer->getRole(), nullptr);
    EXPECT_EQ(layer->getRole()->getPosition(), engine::Vec2(120, 90));
    int roles = 0;
    for (engine::Node* child : layer->getChildren()) roles += dynamic_cast<CNRole*>(child) ? 1 : 0;
    EXPECT_EQ(roles, 1);
    // Left of the centre the character faces right.
    EXPECT_EQ(layer->getRole()->getFacing(), CNRole::FACING_RIGHT);
}

TEST_F(LevelLoaderTest, MoreThanFiveWeaponsRunPastTheSlotsInFileOrder) {
    LevelLayer* layer = startLevel("weapons");
    const auto& queue = layer->getWeaponQueue();
    ASSERT_EQ(queue.size(), 7u);
    EXPECT_EQ(layer->getWeaponCount(), 7);
    const int kinds[] = {0, 1, 2, 3, 0, 1, 2};
    for (std::size_t n = 0; n < queue.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(queue[n]->getKind(), kinds[n]);
        EXPECT_EQ(queue[n]->getParent(), layer->getWeaponBar());
        EXPECT_EQ(queue[n]->getPosition(), engine::Vec2(28.0f * static_cast<float>(n), 0));
    }
    // The bar starts at the first slot, so the sixth and seventh icons lie beyond the fifth slot.
    EXPECT_EQ(layer->getWeaponBar()->getPositionX(), 28);
    EXPECT_GT(layer->getWeaponBar()->getPositionX() + queue[5]->getPositionX(), 28.0f * LevelLayer::kSlots);
}

TEST_F(LevelLoaderTest, AnglesTurnSpritesClockwiseAndBodiesCounterClockwise) {
    useLevels("dispatch");
    LevelLayer* layer = LevelLayer::createLevel(0, 0);
    CNTerrain* terrain = CNLevelBuilder(*layer).createTerrain(engine::Vec2(100, 100), 45, 1, 0);
    ASSERT_NE(terrain, nullptr);
    EXPECT_FLOAT_EQ(terrain->getRotation(), 45);
    EXPECT_NEAR(terrain->getPhysicsBody()->GetAngle(), -b2_pi / 4, 1e-6f);
    CNBarrier* barrier = CNLevelBuilder(*layer).createBarrier(engine::Vec2(200, 100), -90, 2, 0);
    ASSERT_NE(barrier, nullptr);
    EXPECT_FLOAT_EQ(barrier->getRotation(), -90);
    EXPECT_NEAR(barrier->getPhysicsBody()->GetAngle(), b2_pi / 2, 1e-6f);
    // Terrain pictures sit on whole points, the body at the exact place.
    CNTerrain* half = CNLevelBuilder(*layer).createTerrain(engine::Vec2(10.6f, 20.2f), 0, 0, 0);
    EXPECT_EQ(half->getPosition(), engine::Vec2(11, 20));
    EXPECT_NEAR(half->getPhysicsBody()->GetPosition().x, 10.6f / 32, 1e-6f);
}

TEST_F(LevelLoaderTest, LoadingRemembersTheLevelOfTheStage) {
    startLevel("named", 1, 11);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("scene1CurrentLevel", -1), 11);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("level111IsFirstPlay", true));
}

TEST_F(LevelLoaderTest, AnUnknownWeaponKindIsReportedBeforeTheCharacterStandsAsWithADart) {
    // The idle pose looks the kind up (line 391) before falling back to the dart's, both when the
    // character is made and when a throw ends with the unknown weapon next.
    const struct {
        const char* weapons[2];
        std::vector<int> afterLoad;
        std::vector<int> afterThrow;
    } cases[] = {
        {{"025", "020"}, {736, 391}, {736, 391, 416, 3193}},
        {{"020", "025"}, {736}, {736, 391}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons[0]);
        std::string body = "<plist><dict><key>element</key><array>";
        for (const char* id : {"01", c.weapons[0], c.weapons[1]})
            body += std::string("<dict><key>id</key><string>") + id +
                    "</string><key>px</key><string>240</string><key>py</key><string>170</string>"
                    "<key>angle</key><string>0</string></dict>";
        body +=
            "<dict><key>id</key><string>050</string><key>px</key><string>400</string><key>py</key>"
            "<string>100</string><key>angle</key><string>0</string></dict></array></dict></plist>";
        const std::string file = dataDir + "level000.plist";
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(body, file));
        LevelLayer* layer = LevelLayer::createLevelFromFile(0, 0, file);
        CNHeadlessPlay::runLevel(layer);
        ASSERT_NE(layer->getRole(), nullptr);
        EXPECT_EQ(assertLines(), c.afterLoad);
        driver.touchDown(engine::Vec2(400, 250));
        driver.touchUp(engine::Vec2(400, 250));
        driver.runFrames(90);
        EXPECT_FALSE(layer->getRole()->isCasting());
        EXPECT_EQ(assertLines(), c.afterThrow);
        engine::MessageBox::clear();
        resetEngine();
    }
}

}  // namespace
