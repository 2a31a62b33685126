// What the level elements do by themselves once marked: cages of several hits, explosives that
// set each other off, guns that fire a shell per hit, patrols turning at back flags, rotary
// boards, and the protection of a covered shield bearer.
#include <box2d/box2d.h>

#include "CNLevelBuilder.h"
#include "CNBarrier.h"
#include "CNBomb.h"
#include "CNBoomerang.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "CNGun.h"
#include "CNRotaryBoard.h"
#include "CNShield.h"
#include "CNStab.h"
#include "GameplayTest.h"

namespace {

class LevelElementsTest : public GameplayTest {
protected:
    LevelLayer* arena() {
        LevelLayer* layer = startLevel("arena");
        driver.runFrame();
        return layer;
    }
};

TEST_F(LevelElementsTest, ACageOfStrengthTwoNeedsThreeHits) {
    LevelLayer* layer = arena();
    CNCompanion* cage = CNLevelBuilder(*layer).createCompanion(engine::Vec2(400, 200), 2);
    const int scoreBefore = layer->getScore();
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_GT(cage->getHitPoints(), 0);
        engine::RefPtr<CNBoomerang> dart(
            layer->createBoomerang(engine::Vec2(300, 200), engine::Vec2(1, 0), 8));
        for (int frame = 0; frame < 30 && dart->getPhysicsBody(); ++frame) driver.runFrame();
        EXPECT_EQ(dart->getPhysicsBody(), nullptr);  // stopped by the cage
        EXPECT_EQ(cage->getHitPoints(), 3 - hit);
    }
    driver.runFrame();
    EXPECT_EQ(cage->getPhysicsBody(), nullptr);
    EXPECT_EQ(layer->getScore(), scoreBefore + 2000);
}

TEST_F(LevelElementsTest, AFallingBlockFreesACageAtOnce) {
    LevelLayer* layer = arena();
    CNCompanion* cage = CNLevelBuilder(*layer).createCompanion(engine::Vec2(300, 60), 2);
    CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 150), 0, 2, 1);  // a stone pillar above it
    for (int frame = 0; frame < 120 && cage->getHitPoints() > 0; ++frame) driver.runFrame();
    EXPECT_EQ(cage->getHitPoints(), 0);
}

TEST_F(LevelElementsTest, ExplosivesSetEachOtherOffTenFramesApart) {
    LevelLayer* layer = arena();
    CNExplosive* first = CNLevelBuilder(*layer).createExplosive(engine::Vec2(200, 53));
    CNExplosive* second = CNLevelBuilder(*layer).createExplosive(engine::Vec2(264, 53));  // 2 m away
    engine::RefPtr<CNExplosive> keepFirst(first), keepSecond(second);
    first->setIgnited(true);  // as a weapon leaves it: fuse 0
    driver.runFrame();
    EXPECT_EQ(first->getPhysicsBody(), nullptr);
    EXPECT_TRUE(second->isIgnited());
    EXPECT_GE(second->getFuse(), 9);  // 10, less the frame's own count if it came later
    EXPECT_TRUE(layer->isExploding());
    driver.runFrames(8);
    EXPECT_NE(second->getPhysicsBody(), nullptr);
    driver.runFrames(2);
    EXPECT_EQ(second->getPhysicsBody(), nullptr);
}

// What the level's end rules see of the field while a block falls and comes to rest, a fuse
// sets off its neighbour, a score bubble rises and fades and a puff of smoke comes and goes.
TEST_F(LevelElementsTest, TheEndRulesSeeTheFieldSettle) {
    LevelLayer* layer = arena();
    CNLevelBuilder(*layer).createBarrier(engine::Vec2(400, 250), 1, 2, 1);  // a wooden block, falling
    CNExplosive* fused = CNLevelBuilder(*layer).createExplosive(engine::Vec2(120, 53));
    CNLevelBuilder(*layer).createExplosive(engine::Vec2(184, 53));  // set off by the first one's blast
    engine::RefPtr<engine::Node> smoke(engine::Node::create());
    std::vector<LevelLayer::FieldSurvey> seen;
    for (int frame = 0; frame < 320; ++frame) {
        if (frame == 160) fused->setIgnited(true);
        if (frame == 180) layer->createNumberBubble(engine::Vec2(200, 150), 1000, 0);
        if (frame == 200) layer->addChild(smoke.get(), 1, LevelLayer::kSmokeTag);
        if (frame == 210) smoke->removeFromParentAndCleanup(true);
        driver.runFrame();
        seen.push_back(layer->surveyField());
    }
    struct Moment {
        int frame;
        bool barriersStopped, exploding, numberBubble, ninjaSmoke;
    };
    const Moment moments[] = {
        {5, false, false, false, false},   // the block falls
        {159, true, false, false, false},  // and has come to rest
        {160, true, true, false, false},   // the neighbour's fuse burns
        {170, true, false, false, false},  // both have gone off
        {180, true, false, true, false},   // the bubble rises
        {205, true, false, true, true},    // smoke
        {210, true, false, true, false},   // gone again
        {319, true, false, false, false},  // all quiet
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.frame);
        const LevelLayer::FieldSurvey& field = seen[static_cast<std::size_t>(m.frame)];
        EXPECT_EQ(field.barriersStopped, m.barriersStopped);
        EXPECT_EQ(field.exploding, m.exploding);
        EXPECT_EQ(field.numberBubble, m.numberBubble);
        EXPECT_EQ(field.ninjaSmoke, m.ninjaSmoke);
    }
    EXPECT_TRUE(layer->isQuiet());
}

TEST_F(LevelElementsTest, AGunFiresAShellForEachHit) {
    LevelLayer* layer = arena();
    CNGun* gun = CNLevelBuilder(*layer).createGun(engine::Vec2(400, 200), 0, 0);
    engine::Node* bombs = layer->getChildByTag(LevelLayer::BOMBS);
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(300, 200), engine::Vec2(1, 0), 8));
    for (int frame = 0; frame < 30 && dart->getPhysicsBody(); ++frame) driver.runFrame();
    EXPECT_EQ(dart->getPhysicsBody(), nullptr);  // a gun stops what hits it
    EXPECT_FALSE(gun->isFire());
    ASSERT_EQ(bombs->getChildrenCount(), 1u);
    auto* shell = dynamic_cast<CNBomb*>(bombs->getChildren()[0]);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isShell());
    EXPECT_EQ(shell->getPhysicsBody()->GetGravityScale(), 0);
}

TEST_F(LevelElementsTest, APatrolTurnsAtABackFlag) {
    LevelLayer* layer = arena();
    CNEnemy* runner = CNLevelBuilder(*layer).createEnemy(engine::Vec2(300, 100), 0, 0, true,
                                                         false);  // facing left, runs left
    ASSERT_NE(runner, nullptr);
    EXPECT_LT(runner->getSpeedX(), 0);
    CNLevelBuilder(*layer).createBackFlag(engine::Vec2(280, 100));
    const float startScale = runner->getScaleX();
    driver.runFrames(60);  // 0.384 points a frame: reaches the flag's square after about 26 frames
    EXPECT_GT(runner->getSpeedX(), 0);
    EXPECT_EQ(runner->getScaleX(), -startScale);
    EXPECT_GT(runner->getPhysicsBody()->GetPosition().x * 32, 270.0f);

    CNEnemy* climber =
        CNLevelBuilder(*layer).createEnemy(engine::Vec2(100, 200), 2, 2, false, true);  // vertical, fast
    ASSERT_NE(climber, nullptr);
    EXPECT_GT(climber->getSpeedY(), 0);
    CNLevelBuilder(*layer).createBackFlag(engine::Vec2(100, 215));
    driver.runFrames(30);
    EXPECT_LT(climber->getSpeedY(), 0);
    EXPECT_EQ(climber->getScaleX(), 1);  // keeps its facing
}

TEST_F(LevelElementsTest, ARotaryBoardTurnsAQuarterCircleEachTwoSeconds) {
    LevelLayer* layer = arena();
    CNRotaryBoard* clockwise = CNLevelBuilder(*layer).createRotaryBoard(engine::Vec2(300, 200), 1, 1);
    driver.runFrames(60);
    EXPECT_NEAR(clockwise->getRotation(), 45, 0.5f);
}

TEST_F(LevelElementsTest, ACoveredShieldBearerIsSafeFromDartsUntilTheCoverBreaks) {
    LevelLayer* layer = arena();
    CNEnemy* bearer = CNLevelBuilder(*layer).createEnemy(engine::Vec2(400, 100), 1, 2, false, false);
    ASSERT_NE(bearer->getCover(), nullptr);
    ASSERT_TRUE(bearer->isProtected());
    engine::RefPtr<CNStab> stab(layer->createStab(engine::Vec2(364, 90), engine::Vec2(1, 0)));
    driver.runFrames(2);
    // The stab meets the cover first: it breaks, the bearer stays protected for 0.1 s.
    EXPECT_EQ(bearer->getCover(), nullptr);
    EXPECT_GT(bearer->getHitPoints(), 0);
    EXPECT_TRUE(bearer->isProtected());
    stab->removeSelf();
    driver.runFrames(7);
    EXPECT_FALSE(bearer->isProtected());
    EXPECT_FALSE(bearer->getShield()->isLocked());

    // A blast kills a covered bearer outright.
    CNEnemy* other = CNLevelBuilder(*layer).createEnemy(engine::Vec2(150, 100), 1, 2, false, false);
    layer->blast(engine::Vec2(150, 100), 40, 80);
    EXPECT_EQ(other->getHitPoints(), 0);
    driver.runFrame();
    EXPECT_TRUE(other->isDead());
}

}  // namespace

namespace {

using ShieldBearerTest = LevelElementsTest;

TEST_F(ShieldBearerTest, ADartOnTheShieldKnocksItOffAndProtectsTheBearer) {
    LevelLayer* layer = arena();
    CNEnemy* bearer = CNLevelBuilder(*layer).createEnemy(engine::Vec2(400, 100), 1, 1, false,
                                                         false);  // shield on the right
    ASSERT_NE(bearer->getShield(), nullptr);
    engine::RefPtr<CNShield> shield(bearer->getShield());
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(440, 86), engine::Vec2(-1, 0), 8));
    driver.runFrames(5);
    EXPECT_TRUE(shield->isHit());
    EXPECT_GT(bearer->getHitPoints(), 0);  // protected for the pass of the same dart
}

TEST_F(ShieldBearerTest, ADartOnTheBearerKillsItAndKnocksTheShieldOff) {
    LevelLayer* layer = arena();
    engine::RefPtr<CNEnemy> bearer(
        CNLevelBuilder(*layer).createEnemy(engine::Vec2(400, 100), 1, 1, false, false));
    engine::RefPtr<CNShield> shield(bearer->getShield());
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(360, 100), engine::Vec2(1, 0), 8));
    driver.runFrames(8);
    EXPECT_TRUE(bearer->isDead());
    EXPECT_TRUE(shield->isHit());
    // The death runs to its end although the shield's hit came after it; the shield forgets it.
    driver.runFrames(120);
    EXPECT_EQ(bearer->getParent(), nullptr);
    EXPECT_EQ(shield->getEnemy(), nullptr);
}

TEST_F(LevelElementsTest, ACrateStopsABombAndStoneAndIronNeverBreak) {
    LevelLayer* layer = arena();
    CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 52), 0, 1, 2);
    engine::RefPtr<CNBomb> bomb(layer->createBomb(engine::Vec2(250, 52), engine::Vec2(1, 0), CNBomb::THROWN));
    driver.runFrames(10);
    EXPECT_EQ(bomb->getPhysicsBody(), nullptr);

    resetEngine();
    layer = arena();
    engine::RefPtr<CNBarrier> stone(CNLevelBuilder(*layer).createBarrier(engine::Vec2(200, 75), 0, 2, 0));
    engine::RefPtr<CNBarrier> iron(CNLevelBuilder(*layer).createBarrier(engine::Vec2(240, 48), 0, 3, 5));
    layer->blast(engine::Vec2(220, 60), 40, 80);
    driver.runFrames(5);
    EXPECT_NE(stone->getParent(), nullptr);
    EXPECT_NE(iron->getParent(), nullptr);
    EXPECT_FALSE(stone->isHit());
}

}  // namespace
