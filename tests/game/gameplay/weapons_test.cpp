// Weapons in flight and what they meet: rebound limits, constant dart speed, glass and wood,
// crates, penetrating and explosive darts, blasts, and the throw gesture.
#include <box2d/box2d.h>

#include "CNLevelBuilder.h"
#include "CNBarrier.h"
#include "CNBomb.h"
#include "CNBoomerang.h"
#include "CNCompanion.h"
#include "CNRole.h"
#include "CNStab.h"
#include "DataObjects/BKDataGame.h"
#include "GameplayTest.h"

namespace {

// Puts weapons into the arena level, steps the game frame by frame and reads bodies, rebound
// counts, containers and the weapon queue. Some tests create weapons directly on the layer, others
// go through touches and the character's throw. A weapon that ends loses its physics body, which
// is the sign the flight loops wait for. The character ID is shared game state, so it is set to 1
// around each test, and a test that wants another character must set it before calling arena().
class WeaponsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        BKDataGame::shareGame()->characterID = 1;
    }
    void TearDown() override {
        // Some tests leave 2 or 3 in the shared game data; putting 1 back keeps that choice from
        // reaching tests of other fixtures.
        BKDataGame::shareGame()->characterID = 1;
        GameplayTest::TearDown();
    }
    LevelLayer* arena() {
        LevelLayer* layer = startLevel("arena");
        driver.runFrame();
        return layer;
    }
    // The tag must belong to a child of the layer, because the lookup result is used without a
    // check.
    static std::size_t inContainer(LevelLayer* layer, int tag) {
        return layer->getChildByTag(tag)->getChildrenCount();
    }
    // Frames until the container is empty (or the limit).
    int runUntilEmpty(LevelLayer* layer, int tag, int limit) {
        // A frame runs before the first look, so a container that is already empty gives 1, not 0.
        // Any positive result therefore means it emptied within the limit, and -1 means it did
        // not.
        for (int frame = 1; frame <= limit; ++frame) {
            driver.runFrame();
            if (inContainer(layer, tag) == 0) return frame;
        }
        return -1;
    }
    static int barriers(LevelLayer* layer) {
        int n = 0;
        // Barriers hang directly on the layer among its other children, so they are told apart by
        // type instead of by a container tag.
        for (engine::Node* child : layer->getChildren()) n += dynamic_cast<CNBarrier*>(child) ? 1 : 0;
        return n;
    }
};

TEST_F(WeaponsTest, ADartKeepsItsSpeedAndEndsOnItsEighthRebound) {
    LevelLayer* layer = arena();
    // The RefPtr keeps the dart alive after the layer has dropped it, so its body and rebound
    // count can still be read once the flight is over.
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(240, 200), engine::Vec2(1, 0), 8));
    ASSERT_TRUE(dart);
    unsigned lastRebounds = 0;
    for (int frame = 0; frame < 1200 && dart->getPhysicsBody(); ++frame) {
        driver.runFrame();
        // The frame just run may have ended the dart. Leaving here avoids using a null body and
        // keeps lastRebounds at the count from the last frame in flight: 7, while the dart itself
        // ends at 8.
        if (!dart->getPhysicsBody()) break;
        EXPECT_NEAR(dart->getPhysicsBody()->GetLinearVelocity().Length(), 15, 1e-3f);
        lastRebounds = dart->getRebounds();
    }
    EXPECT_EQ(dart->getPhysicsBody(), nullptr);
    EXPECT_EQ(lastRebounds, 7u);  // alive through the seventh, gone on the eighth
    EXPECT_EQ(dart->getRebounds(), 8u);
    EXPECT_EQ(inContainer(layer, LevelLayer::DARTS), 0u);
}

TEST_F(WeaponsTest, ATripleDartFansOutIntoThreeDartsOfSixRebounds) {
    LevelLayer* layer = arena();
    layer->createTriBoomerang(engine::Vec2(240, 200), engine::Vec2(0, 10));
    engine::Node* darts = layer->getChildByTag(LevelLayer::DARTS);
    ASSERT_EQ(darts->getChildrenCount(), 3u);
    // 0.2588 is the sine of 15 degrees: the first dart flies straight up, the second leans 15
    // degrees left and the third 15 degrees right, about 3.88 sideways each. The direction passed
    // in has length 10, yet the speed is still 15, so only its angle counts.
    const float expectedX[] = {0, -15 * 0.25881904f, 15 * 0.25881904f};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* dart = dynamic_cast<CNBoomerang*>(darts->getChildren()[i]);
        ASSERT_NE(dart, nullptr);
        EXPECT_EQ(dart->getMaxRebounds(), 6u);
        EXPECT_NEAR(dart->getPhysicsBody()->GetLinearVelocity().x, expectedX[i], 1e-4f);
    }
    // A dart of six along a clear line ends on its sixth rebound.
    engine::RefPtr<CNBoomerang> single(
        layer->createBoomerang(engine::Vec2(240, 150), engine::Vec2(-1, 0), 6));
    while (single->getPhysicsBody()) driver.runFrame();
    EXPECT_EQ(single->getRebounds(), 6u);
}

TEST_F(WeaponsTest, BombsExplodeOnTheirThirdReboundShellsOnTheirFirst) {
    const struct {
        int mode;
        unsigned rebounds;
    } cases[] = {{CNBomb::THROWN, 3}, {CNBomb::SHELL, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from a fresh engine, so nothing of the previous bomb or its blast is
        // left in the level.
        resetEngine();
        LevelLayer* layer = arena();
        engine::RefPtr<CNBomb> bomb(layer->createBomb(engine::Vec2(240, 100), engine::Vec2(1, 0), c.mode));
        ASSERT_TRUE(bomb);
        // The frame cap keeps a bomb that never ends from hanging the test; the null check after
        // the loop tells an ended bomb from a reached cap.
        for (int frame = 0; frame < 2000 && bomb->getPhysicsBody(); ++frame) driver.runFrame();
        EXPECT_EQ(bomb->getPhysicsBody(), nullptr);
        EXPECT_EQ(bomb->getRebounds(), c.rebounds);
        // Losing the body does not have to remove the node at once, so the container gets up to
        // 120 frames to empty.
        EXPECT_EQ(runUntilEmpty(layer, LevelLayer::BOMBS, 120) > 0, true);
    }
}

TEST_F(WeaponsTest, AStabEndsOnItsEighthRebound) {
    LevelLayer* layer = arena();
    engine::RefPtr<CNStab> stab(layer->createStab(engine::Vec2(240, 60), engine::Vec2(0, -1)));
    ASSERT_TRUE(stab);
    for (int frame = 0; frame < 3000 && stab->getPhysicsBody(); ++frame) driver.runFrame();
    EXPECT_EQ(stab->getPhysicsBody(), nullptr);
    EXPECT_EQ(stab->getRebounds(), 8u);
    EXPECT_EQ(inContainer(layer, LevelLayer::STABS), 0u);
}

TEST_F(WeaponsTest, ADartPassesThroughGlassAndBreaksItButBouncesOffWood) {
    LevelLayer* layer = arena();
    // The last two numbers pick the barrier: 0, 0 is a glass block, and further down 1, 4 is a
    // wood block, 1, 2 a crate and 2, 0 stone.
    ASSERT_NE(CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 200), 0, 0, 0), nullptr);  // glass block
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(240, 200), engine::Vec2(1, 0), 8));
    driver.runFrames(20);  // 150 points: through the block
    EXPECT_EQ(barriers(layer), 0);
    // The glass is gone but the contact was not counted and the dart still flies right, so
    // breaking glass costs no rebound.
    EXPECT_EQ(dart->getRebounds(), 0u);
    EXPECT_GT(dart->getPhysicsBody()->GetLinearVelocity().x, 0);

    resetEngine();
    layer = arena();
    ASSERT_NE(CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 53), 0, 1, 4),
              nullptr);  // wood block on the floor
    dart = layer->createBoomerang(engine::Vec2(200, 53), engine::Vec2(1, 0), 8);
    // At 150 points in 20 frames the dart covers 7.5 a frame. The block is 100 points away, so it
    // is hit within about 13 frames, and the rest of the run shows the dart flying back.
    driver.runFrames(20);
    EXPECT_EQ(barriers(layer), 1);
    EXPECT_EQ(dart->getRebounds(), 1u);
    EXPECT_LT(dart->getPhysicsBody()->GetLinearVelocity().x, 0);
}

TEST_F(WeaponsTest, ACrateStopsADartAndBreaks) {
    LevelLayer* layer = arena();
    ASSERT_NE(CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 52), 0, 1, 2), nullptr);
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(200, 52), engine::Vec2(1, 0), 8));
    driver.runFrames(20);
    EXPECT_EQ(barriers(layer), 0);
    // The dart was allowed eight rebounds, so a missing body after 20 frames means the crate
    // itself ended it.
    EXPECT_EQ(dart->getPhysicsBody(), nullptr);
}

TEST_F(WeaponsTest, APenetratingDartPassesBarriersAndFliesToItsLimit) {
    // Set before arena() so that the level is built with this character; the flags check below
    // confirms that the choice took effect.
    BKDataGame::shareGame()->characterID = 3;
    LevelLayer* layer = arena();
    ASSERT_EQ(layer->getRole()->getFlags(), 4);
    ASSERT_NE(CNLevelBuilder(*layer).createBarrier(engine::Vec2(300, 53), 0, 1, 2), nullptr);  // a crate
    ASSERT_NE(CNLevelBuilder(*layer).createBarrier(engine::Vec2(400, 53), 0, 2, 0), nullptr);  // stone
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(200, 53), engine::Vec2(1, 0), 2));
    driver.runFrames(20);
    EXPECT_EQ(barriers(layer), 1);  // the crate broke, the stone stands
    ASSERT_NE(dart->getPhysicsBody(), nullptr);
    // The crate broke without using up either of the two rebounds and without ending the dart,
    // unlike a plain dart, which ends on a crate.
    EXPECT_EQ(dart->getRebounds(), 0u);
    while (dart->getPhysicsBody()) driver.runFrame();
    EXPECT_EQ(dart->getRebounds(), 2u);
}

TEST_F(WeaponsTest, AnExplosiveDartBlastsWhereItEnds) {
    BKDataGame::shareGame()->characterID = 2;
    LevelLayer* layer = arena();
    ASSERT_EQ(layer->getRole()->getFlags(), 2);
    CNCompanion* near = CNLevelBuilder(*layer).createCompanion(engine::Vec2(440, 250), 5);
    ASSERT_NE(near, nullptr);
    // With a limit of one, the first rebound ends the dart. The companion sits 50 points above the
    // line of flight, out of the dart's own path.
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(300, 200), engine::Vec2(1, 0), 1));
    while (dart->getPhysicsBody()) driver.runFrame();
    // The companion is held by a plain pointer, so it is read here, before more frames run.
    EXPECT_EQ(near->getHitPoints(), 0);  // freed by the blast, whatever its strength
    EXPECT_GT(runUntilEmpty(layer, LevelLayer::DARTS, 120), 0);
}

TEST_F(WeaponsTest, ABlastsReachEndsAtItsRadiusAndSparesDartsAndBombs) {
    LevelLayer* layer = arena();
    // Measured from the blast at (100, 100) with radius 80: atEdge is exactly 80 away and already
    // out of reach, atCentre is 0 away and has no direction to be pushed in, and inside is 40
    // above and must be thrown upwards.
    CNBarrier* atEdge = CNLevelBuilder(*layer).createBarrier(engine::Vec2(180, 100), 0, 2, 0);
    CNBarrier* atCentre = CNLevelBuilder(*layer).createBarrier(engine::Vec2(100, 100), 0, 3, 5);
    CNBarrier* inside = CNLevelBuilder(*layer).createBarrier(engine::Vec2(100, 140), 0, 3, 5);
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(130, 100), engine::Vec2(0, 1), 8));
    // Copied by value, because Box2D returns a reference to the live velocity and the later check
    // would otherwise compare it with itself.
    const b2Vec2 dartVelocity = dart->getPhysicsBody()->GetLinearVelocity();
    for (CNBarrier* b : {atEdge, atCentre, inside}) b->getPhysicsBody()->SetGravityScale(0);
    // No frame runs after this call, so the velocities checked below come from the blast alone and
    // not from a physics step.
    layer->blast(engine::Vec2(100, 100), 40, 80);
    EXPECT_EQ(atEdge->getPhysicsBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(atCentre->getPhysicsBody()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_GT(inside->getPhysicsBody()->GetLinearVelocity().y, 0);
    EXPECT_EQ(dart->getPhysicsBody()->GetLinearVelocity(), dartVelocity);
}

TEST_F(WeaponsTest, TheWeaponLeavesTheHandThreeFramesIntoTheThrow) {
    LevelLayer* layer = arena();
    driver.touchDown(engine::Vec2(300, 250));
    driver.runFrame();
    EXPECT_TRUE(layer->isTouching());
    EXPECT_EQ(layer->getRole()->getFacing(), CNRole::FACING_RIGHT);
    driver.touchUp(engine::Vec2(300, 250));
    driver.runFrame();
    EXPECT_FALSE(layer->isTouching());
    EXPECT_TRUE(layer->getRole()->isCasting());
    // Starts at 1 because the frame that handled the release already counts towards the throw.
    int frames = 1;
    while (inContainer(layer, LevelLayer::DARTS) == 0 && frames < 60) {
        driver.runFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 18, 1);  // 0.3 s
    EXPECT_EQ(layer->getWeaponQueue().size(), 3u);
    // The aim: the touch point moved up and left by 0.14 inch, from the character.
    const float a = LevelLayer::targetOffset();
    // The character stands at (240, 170), so with offset a the aim is (60 - a, 80 + a).
    EXPECT_NEAR(layer->getThrowAim().x, 300 - a - 240, 1e-3f);
    EXPECT_NEAR(layer->getThrowAim().y, 250 + a - 170, 1e-3f);
}

TEST_F(WeaponsTest, AFingerAimsBesideItselfAMouseAtItselfAndAPressOnTheBarThrowsNothing) {
    using Phase = engine::TouchDispatcher::Phase;
    using Source = engine::Touch::Source;
    const float a = LevelLayer::targetOffset();
    // The place of the press decides whether anything is thrown, not the place of the release: a
    // press on the bar does nothing even when let go at (300, 250), while a press in the level
    // still throws when let go on the bar.
    struct Case {
        const char* what;
        Source source;
        engine::Vec2 down, up;
        bool thrown;
        float offset;  // of the target mark, up and left of the press
    };
    const Case cases[] = {
        {"finger", Source::FINGER, {300, 250}, {300, 250}, true, a},
        {"mouse", Source::MOUSE, {300, 250}, {300, 250}, true, 0},
        {"finger let go on the bar", Source::FINGER, {300, 250}, {300, 20}, true, a},
        {"finger on the bar", Source::FINGER, {300, 20}, {300, 250}, false, a},
        {"mouse on the bar", Source::MOUSE, {100, 34}, {100, 34}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayer* layer = arena();
        const engine::Vec2 mark(-c.offset, c.offset);
        engine::Director* director = engine::Director::getInstance();
        // Queued on the director itself so that the source, finger or mouse, can be named.
        director->queueTouch(Phase::BEGAN, 0, c.down, c.source);
        driver.runFrame();
        EXPECT_EQ(layer->isTouching(), c.thrown);
        if (c.thrown) {
            EXPECT_EQ(layer->getRole()->getTargetMark()->getPosition(), c.down + mark);
        }
        director->queueTouch(Phase::MOVED, 0, c.up, c.source);
        director->queueTouch(Phase::ENDED, 0, c.up, c.source);
        // Long enough for the weapon to leave the hand, which takes about 18 frames.
        driver.runFrames(30);
        EXPECT_EQ(layer->getWeaponQueue().size(), c.thrown ? 3u : 4u);
        // The character stands at (240, 170).
        const engine::Vec2 aim = c.up + mark - engine::Vec2(240, 170);
        if (c.thrown) {
            EXPECT_NEAR(layer->getThrowAim().x, aim.x, 1e-3f);
            EXPECT_NEAR(layer->getThrowAim().y, aim.y, 1e-3f);
        }
    }
}

TEST_F(WeaponsTest, LiftingTheFingerDuringAThrowOnlyHidesTheAim) {
    LevelLayer* layer = arena();
    driver.touchDown(engine::Vec2(300, 250));
    driver.runFrame();
    driver.touchUp(engine::Vec2(300, 250));
    driver.runFrame();
    // The first throw is still under way here, a few frames into its 18. The new press turns the
    // character left but must not replace the aim already taken.
    driver.touchDown(engine::Vec2(100, 250));
    driver.runFrame();
    EXPECT_EQ(layer->getRole()->getFacing(), CNRole::FACING_LEFT);
    driver.touchUp(engine::Vec2(100, 250));
    driver.runFrame();
    EXPECT_FALSE(layer->isTouching());
    EXPECT_FALSE(layer->getRole()->getTargetMark()->isVisible());
    driver.runFrames(60);
    // One dart only, thrown towards the first aim.
    EXPECT_EQ(layer->getWeaponQueue().size(), 3u);
    // The first aim has x = 60 - a, while the second press would have given -140 - a, so the sign
    // shows which one was used.
    EXPECT_GT(layer->getThrowAim().x, 0);
}

TEST_F(WeaponsTest, AWeaponDueAfterTheLevelIsWonIsNotThrown) {
    LevelLayer* layer = arena();
    driver.touchDown(engine::Vec2(300, 250));
    driver.touchUp(engine::Vec2(300, 250));
    // The throw has begun but the weapon is not out yet, so the win below falls between the two.
    driver.runFrames(2);
    auto* companion =
        dynamic_cast<CNCompanion*>(layer->getChildByTag(LevelLayer::COMPANIONS)->getChildren()[0]);
    // The arena has a single companion, so freeing it wins the level without a weapon.
    companion->setHitPoints(0);
    driver.runFrames(30);
    EXPECT_TRUE(layer->isWon());
    EXPECT_EQ(inContainer(layer, LevelLayer::DARTS), 0u);
    // All four weapons are still queued: one leaves the queue when it is thrown, not when the
    // throw begins.
    EXPECT_EQ(layer->getWeaponQueue().size(), 4u);
}

TEST_F(WeaponsTest, AReleaseOnTheCharacterThrowsNothing) {
    // The target lies `distance` points right of the character; under one point there is no
    // direction to throw in.
    const struct {
        float distance;
        bool throws;
    } cases[] = {{0, false}, {0.5f, false}, {1.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        LevelLayer* layer = arena();
        const float a = LevelLayer::targetOffset();
        // A finger's target lies a to the left of and a above the touch, so touching at (a +
        // distance, -a) from the character puts the target exactly distance points to its right.
        const engine::Vec2 at = layer->getRole()->getPosition() + engine::Vec2(a + c.distance, -a);
        const std::size_t weapons = layer->getWeaponQueue().size();
        // Kept only to compare addresses after the throw and never followed, since the icon may be
        // gone by then.
        CNWeaponIcon* first = layer->getWeaponQueue().front().get();
        driver.touchDown(at);
        driver.touchUp(at);
        driver.runFrames(2);
        EXPECT_EQ(layer->getRole()->isCasting(), c.throws);
        driver.runFrames(30);
        EXPECT_EQ(layer->getWeaponQueue().size(), c.throws ? weapons - 1 : weapons);
        // The front icon is used up by a throw, so it stays the same one exactly when nothing was
        // thrown.
        EXPECT_EQ(layer->getWeaponQueue().front().get() == first, !c.throws);
        EXPECT_EQ(inContainer(layer, LevelLayer::DARTS) > 0, c.throws);
        resetEngine();
    }
}

}  // namespace
