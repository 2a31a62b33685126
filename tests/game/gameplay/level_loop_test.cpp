// The fixed-step frame loop: when a level is won or lost, the bubbles of the unthrown weapons,
// the result handed on exactly once, the help overlay and the back key.
#include <functional>

#include "CNBarrier.h"
#include "CNBoomerang.h"
#include "CNPauseLayer.h"
#include "CNCompanion.h"
#include "CNExplosive.h"
#include "CNHelpLayer.h"
#include "CNNumberBubble.h"
#include "GameplayTest.h"

namespace {

using LevelLoopTest = GameplayTest;

// Counts only bubbles on screen. Bubbles still waiting for their turn are already children of the
// level but hidden, so this can be lower than bubbles() for the same level.
int visibleBubbles(const LevelLayer* layer) {
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() == LevelLayer::kBubbleTag && child->isVisible()) ++count;
    }
    return count;
}

// Counts shown and hidden bubbles alike, so a drop means that a bubble has been removed from the
// level, not just hidden.
int bubbles(const LevelLayer* layer) {
    int count = 0;
    for (engine::Node* child : layer->getChildren())
        count += child->getTag() == LevelLayer::kBubbleTag ? 1 : 0;
    return count;
}

// Looks at direct children only, in child order, and returns null if none is of type T. Many
// callers below use the result without a check, so their level files must contain such an element.
template <class T>
T* firstChild(const engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (T* typed = dynamic_cast<T*>(child)) return typed;
    }
    return nullptr;
}

// With no companion to free, the win condition holds from the start, so one frame is enough.
// Winning also switches input off, so none of the three weapons can still be thrown.
TEST_F(LevelLoopTest, WithoutCompanionsTheLevelIsWonOnTheFirstFrame) {
    LevelLayer* layer = startLevel("nocompanion");
    ASSERT_EQ(layer->getWeaponQueue().size(), 3u);
    driver.runFrame();
    EXPECT_TRUE(layer->isWon());
    EXPECT_FALSE(layer->isLost());
    EXPECT_FALSE(layer->isInputEnabled());
    // Each unthrown weapon is worth 1000 at once, shown by one bubble each.
    EXPECT_EQ(layer->getScore(), 3000);
    EXPECT_EQ(bubbles(layer), 3);
    // A lookup by tag gives one child although three share the tag, and each of them carries the
    // same text.
    const auto* first = dynamic_cast<CNNumberBubble*>(layer->getChildByTag(LevelLayer::kBubbleTag));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getText(), "+1000");
}

// At 60 frames a second the runs add up to 30, 40, 75, 135 and 150 frames. The third bubble comes
// at 1.2 s and lives 1.2 s, so it goes at 2.4 s, between the checks at 2.25 s and 2.5 s. The level
// is won from the first frame, but finished only after that.
TEST_F(LevelLoopTest, BubblesShowOneAfterAnotherAndTheResultWaitsForTheLast) {
    LevelLayer* layer = startLevel("nocompanion");
    driver.runFrames(30);  // 0.5 s
    EXPECT_EQ(visibleBubbles(layer), 1);
    driver.runFrames(10);  // 0.67 s
    EXPECT_EQ(visibleBubbles(layer), 2);
    driver.runFrames(35);  // 1.25 s: the first has gone (1.2 s), the third is up
    EXPECT_EQ(bubbles(layer), 2);
    EXPECT_EQ(visibleBubbles(layer), 2);
    // The last bubble appears at 1.2 s and is gone 1.2 s later.
    driver.runFrames(60);  // 2.25 s
    EXPECT_FALSE(layer->isFinished());
    // The upload belongs to finishing, not to winning, so nothing may have been sent while a
    // bubble is left.
    EXPECT_EQ(CNLevelServices::uploadCount(), 0);
    driver.runFrames(15);  // 2.5 s
    EXPECT_TRUE(layer->isFinished());
    EXPECT_EQ(bubbles(layer), 0);
    EXPECT_EQ(CNLevelServices::uploadCount(), 1);
    EXPECT_EQ(CNLevelServices::lastUpload().score, 3000);
    EXPECT_EQ(layer->getBestScore(), 3000);
    EXPECT_TRUE(layer->isNewRecord());
    // Stage 1 level 1 wants 3000 for two stars and 4000 for three.
    EXPECT_EQ(layer->getStars(), 2);
    // The result has to reach the store as well as the layer. Keys are matched by their exact text
    // and carry zero-based stage and level, so stage 1 level 1 is level000.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("level000Score"), 3000);
    EXPECT_EQ(store->getIntegerForKey("level000Star"), 2);
    EXPECT_TRUE(store->getBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH"));
    EXPECT_TRUE(store->getBoolForKey("level000IsBreadRecord"));
    // Once only.
    driver.runFrames(30);
    EXPECT_EQ(CNLevelServices::uploadCount(), 1);
}

TEST_F(LevelLoopTest, AReplayBelowTheRecordKeepsAndUploadsTheStoredBest) {
    // The record must be in the store before the level finishes, since the run's 3000 points are
    // compared with it.
    engine::UserDefault::getInstance()->setIntegerForKey("level000Score", 9000);
    LevelLayer* layer = startLevel("nocompanion");
    // 160 frames are about 2.67 s, enough for the last bubble to go at 2.4 s.
    driver.runFrames(160);
    ASSERT_TRUE(layer->isFinished());
    EXPECT_EQ(layer->getBestScore(), 9000);
    EXPECT_FALSE(layer->isNewRecord());
    // The upload carries the stored best of 9000, not the 3000 of this run.
    EXPECT_EQ(CNLevelServices::lastUpload().score, 9000);
    // The default is true, so this passes only if the level wrote false itself; a missing key
    // would fail.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("level000IsBreadRecord", true));
}

// Each case puts one thing in motion, runs a frame and expects no loss, then stops it and expects
// the loss on the very next frame. A new kind of motion that should delay the loss needs its own
// hold and release here.
TEST_F(LevelLoopTest, TheLossWaitsUntilNothingMoves) {
    struct Case {
        const char* what;
        std::function<void(LevelLayer*)> hold;
        std::function<void(LevelLayer*)> release;
    };
    // For darts, bombs and stabs a plain node is enough, because what delays the loss is that the
    // container has a child, not what the child is.
    const Case cases[] = {
        {"a weapon in flight",
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::DARTS)->addChild(engine::Node::create()); },
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::DARTS)->removeAllChildren(); }},
        {"a bomb in flight",
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::BOMBS)->addChild(engine::Node::create()); },
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::BOMBS)->removeAllChildren(); }},
        {"a stab in flight",
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::STABS)->addChild(engine::Node::create()); },
         [](LevelLayer* l) { l->getChildByTag(LevelLayer::STABS)->removeAllChildren(); }},
        {"a burning explosive",
         [](LevelLayer* l) {
             firstChild<CNExplosive>(l)->setIgnited(true);
             firstChild<CNExplosive>(l)->setFuse(1000);  // a long fuse: still burning next frame
         },
         [](LevelLayer* l) { firstChild<CNExplosive>(l)->setIgnited(false); }},
        {"a moving barrier",
         [](LevelLayer* l) { firstChild<CNBarrier>(l)->getPhysicsBody()->SetLinearVelocity(b2Vec2(0, 3)); },
         [](LevelLayer* l) {
             // The frame run under hold has moved the barrier and may have turned it. The speed is
             // cleared and the angle set back to 0 while the place is kept, so no motion or tilt
             // carries over into the next frame.
             b2Body* body = firstChild<CNBarrier>(l)->getPhysicsBody();
             body->SetLinearVelocity(b2Vec2(0, 0));
             body->SetTransform(body->GetPosition(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh engine and a zero upload count; otherwise the uploads of
        // earlier cases would add up and the check for exactly one would fail.
        resetEngine();
        CNLevelServices::resetForTests();
        LevelLayer* layer = startLevel("loss");
        // With weapons left the level would stay open, and the checks for no loss would pass for
        // the wrong reason.
        ASSERT_TRUE(layer->getWeaponQueue().empty());
        c.hold(layer);
        driver.runFrame();
        EXPECT_FALSE(layer->isLost());
        c.release(layer);
        driver.runFrame();
        EXPECT_TRUE(layer->isLost());
        EXPECT_TRUE(layer->isFinished());
        EXPECT_EQ(CNLevelServices::uploadCount(), 1);
    }
}

TEST_F(LevelLoopTest, WeaponsLeftKeepTheLevelOpenAndALostLevelStaysLost) {
    LevelLayer* layer = startLevel("weapons");
    driver.runFrames(20);
    EXPECT_FALSE(layer->isLost());
    EXPECT_FALSE(layer->isWon());

    resetEngine();
    layer = startLevel("loss");
    driver.runFrame();
    ASSERT_TRUE(layer->isLost());
    // Freeing the companion afterwards changes nothing.
    auto* companion = firstChild<CNCompanion>(layer->getChildByTag(LevelLayer::COMPANIONS));
    ASSERT_NE(companion, nullptr);
    // A companion without hit points would otherwise count towards a win, so this shows that the
    // result is settled once and not worked out again.
    companion->setHitPoints(0);
    driver.runFrames(5);
    EXPECT_FALSE(layer->isWon());
    EXPECT_EQ(CNLevelServices::uploadCount(), 1);
    EXPECT_EQ(layer->getStars(), 0);
}

TEST_F(LevelLoopTest, TheFirstLevelsHelpHoldsGravityUntilClosed) {
    useLevels("loss");
    // The scene is built through createScene because the help overlay comes with it. The gravity
    // of 0 keeps the elements from falling while the player reads.
    engine::Scene* scene = LevelLayer::createScene(0, 0);
    engine::Director::getInstance()->runWithScene(scene);
    auto* layer = dynamic_cast<LevelLayer*>(scene->getChildByTag(LevelLayer::kLayerTag));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getHelpLayer(), nullptr);
    EXPECT_EQ(layer->getWorld()->GetGravity().y, 0);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->getIntegerForKey("currentStageIndex", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("scene0CurrentLevel", -1), 0);

    // The overlay takes the touches meant for the level.
    driver.runFrame();
    driver.touchDown(engine::Vec2(300, 250));
    driver.runFrame();
    EXPECT_FALSE(layer->isTouching());
    driver.touchUp(engine::Vec2(300, 250));
    driver.runFrame();

    // Closing restores gravity and clears the pointer at once, but the overlay node may stay in
    // the scene a little longer, so it is searched for only after 30 frames.
    layer->closePopLayer(nullptr);
    EXPECT_EQ(layer->getWorld()->GetGravity().y, -10);
    EXPECT_EQ(layer->getHelpLayer(), nullptr);
    driver.runFrames(30);
    bool overlayLeft = false;
    // The overlay is a child of the scene, next to the level layer, so the level's own children
    // are not searched.
    for (engine::Node* child : scene->getChildren())
        overlayLeft |= dynamic_cast<CNHelpLayer*>(child) != nullptr;
    EXPECT_FALSE(overlayLeft);

    // Other levels have no help.
    resetEngine();
    useLevels("named");
    // This scene is never run: gravity must already be -10 when createScene returns.
    engine::Scene* other = LevelLayer::createScene(1, 11);
    auto* plain = dynamic_cast<LevelLayer*>(other->getChildByTag(LevelLayer::kLayerTag));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getHelpLayer(), nullptr);
    EXPECT_EQ(plain->getWorld()->GetGravity().y, -10);
}

TEST_F(LevelLoopTest, TheBackKeyAsksToExitAndTheLevelGoesOn) {
    LevelLayer* layer = startLevel("weapons");
    driver.runFrame();
    driver.backKey();
    driver.runFrame();
    EXPECT_EQ(CNLevelServices::exitConfirmCount(), 1);
    EXPECT_TRUE(layer->isRunning());
    // The position is copied by value. Box2D hands out a reference to the live position, and
    // keeping that would compare the body with itself.
    const b2Vec2 before = firstChild<CNCompanion>(layer->getChildByTag(LevelLayer::COMPANIONS))
                              ->getPhysicsBody()
                              ->GetPosition();
    driver.runFrames(2);
    // The comparison is exact, without a tolerance, so the cage must already be at rest and stay
    // there.
    EXPECT_EQ(before, firstChild<CNCompanion>(layer->getChildByTag(LevelLayer::COMPANIONS))
                          ->getPhysicsBody()
                          ->GetPosition());
}

}  // namespace

namespace {

using LevelPauseTest = GameplayTest;

TEST_F(LevelPauseTest, PausingFreezesAFlyingDartAndResumingContinuesIt) {
    LevelLayer* layer = startLevel("arena");
    driver.runFrame();
    // The pointer holds a reference of its own, so the dart stays valid for the checks even if the
    // level lets go of it.
    engine::RefPtr<CNBoomerang> dart(layer->createBoomerang(engine::Vec2(240, 200), engine::Vec2(1, 0), 8));
    driver.runFrames(3);
    layer->menuPauseCallback(nullptr);
    // The pause layer is added to the level's parent, beside the level, not under it.
    auto* pause = dynamic_cast<CNPauseLayer*>(layer->getParent()->getChildByTag(LevelLayer::kPauseLayerTag));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->sceneIndex, 0);
    // A copy, since a reference to the body's position would follow the dart and make the check
    // below always pass.
    const b2Vec2 frozen = dart->getPhysicsBody()->GetPosition();
    driver.runFrames(10);
    EXPECT_EQ(dart->getPhysicsBody()->GetPosition(), frozen);
    pause->buttonResumeCallback(nullptr);
    pause->buttonResumeCallback(nullptr);  // a second press does nothing more
    driver.runFrames(2);
    EXPECT_GT(dart->getPhysicsBody()->GetPosition().x, frozen.x);
    // The speed is still 15 after the pause, so stopping the level neither took away nor added
    // velocity.
    EXPECT_NEAR(dart->getPhysicsBody()->GetLinearVelocity().Length(), 15, 1e-3f);
}

TEST_F(LevelPauseTest, TheResultLayersComeOverTheFinishedLevel) {
    LevelLayer* layer = startLevel("loss");
    driver.runFrame();
    ASSERT_TRUE(layer->isFinished());
    EXPECT_NE(layer->getParent()->getChildByTag(LevelLayer::kLoseLayerTag), nullptr);
    EXPECT_FALSE(layer->isRunning());  // suspended under the result

    resetEngine();
    layer = startLevel("nocompanion");
    // The win layer waits for the bubbles of the three unthrown weapons, about 2.4 s, whereas the
    // loss above needs one frame.
    driver.runFrames(160);
    ASSERT_TRUE(layer->isFinished());
    EXPECT_NE(layer->getParent()->getChildByTag(LevelLayer::kWinLayerTag), nullptr);
}

}  // namespace

namespace {

class LastLevelTest : public GameplayTest {};

// Stages and levels count from 0, so 59 is the last level of a stage. Winning it in stage 0 stores
// lastScene 1 and in stage 2 stores 3; in stage 3 there is no next stage and the key keeps its
// value.
TEST_F(LastLevelTest, WinningAStagesLastLevelOpensTheNextStageExceptAfterTheFourth) {
    struct Case {
        int scene;
        int lastScene;
        bool sceneRefresh;
    };
    for (Case c : {Case{0, 1, true}, Case{2, 3, true}, Case{3, -1, false}}) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // The store is put back for every case, as the previous one has changed it. Reading later
        // with a default of -2 shows that the -1 expected for stage 3 is this very value, left
        // untouched.
        store->setIntegerForKey("lastScene", -1);
        store->setBoolForKey("SANDBOX_UNLCOK_SCENE_REFRESH", false);
        store->setBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", false);
        // The level takes its stage and number from the arguments and its content from the given
        // file, so a level that wins itself can stand in for level 59.
        LevelLayer* layer = LevelLayer::createLevelFromFile(
            c.scene, 59, std::string(VEXMOOR_FIXTURES_DIR) + "/levels/nocompanion/level000.plist");
        ASSERT_TRUE(layer);
        // The layer needs a parent, because the result layers are added beside it.
        engine::Scene* holder = engine::Scene::create();
        holder->addChild(layer, 0, LevelLayer::kLayerTag);
        engine::Director::getInstance()->replaceScene(holder);
        driver.runFrames(200);
        ASSERT_TRUE(layer->isFinished()) << c.scene;
        EXPECT_EQ(store->getIntegerForKey("lastScene", -2), c.lastScene) << c.scene;
        EXPECT_EQ(store->getBoolForKey("SANDBOX_UNLCOK_SCENE_REFRESH", false), c.sceneRefresh) << c.scene;
        EXPECT_TRUE(store->getBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", false)) << c.scene;
    }
}

}  // namespace
