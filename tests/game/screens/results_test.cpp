// The result and pause screens over a level.
#include "ScreenTest.h"

#include "BKDataGame.h"
#include "CNInfo.h"
#include "CNLoseLayer.h"
#include "CNPauseLayer.h"
#include "CNStartGame.h"
#include "CNBackToLobbyFromRank.h"
#include "CNWinLayer.h"
#include "LevelLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "dialogs/CNRankScene.h"

namespace {

// Puts the win, lose and pause layers over a level scene pushed on top of the fixture's own scene,
// presses their buttons and checks where the director ends up. pushLevel builds the level scene,
// and a test then adds its layer there under the matching LevelLayer tag and steps time through
// driver_. Buttons are pressed by calling their callbacks with nullptr, so no touch is involved. A
// screen that leaves the level shows as getRunningScene() being scene_ again. Lives and the CNInfo
// flags are shared state, so a test sets them before it builds the level.
class ResultsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running; TearDown still runs.
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        BKDataGame::shareGame()->lives = 5;
    }
    // A level scene pushed over the test's scene, the level layer at tag 0.
    engine::Scene* pushLevel(int scene, int level) {
        engine::Scene* levelScene = engine::Scene::create();
        // The same plist is loaded whatever indices are passed, so pushLevel(2, 59) differs from
        // pushLevel(0, 0) in its numbers and not in its contents.
        LevelLayer* layer = LevelLayer::createLevelFromFile(
            scene, level, VEXMOOR_FIXTURES_DIR "/levels/nocompanion/level000.plist");
        if (layer) levelScene->addChild(layer, 0, LevelLayer::kLayerTag);
        engine::Director::getInstance()->pushScene(levelScene);
        driver_->runFrame();
        return levelScene;
    }
    // The level layer of a level scene: the screens over it are handed it.
    static LevelLayer* layerOf(engine::Scene* levelScene) {
        // The cast gives null when no child has the tag, for instance because the level could not
        // be created in pushLevel.
        return dynamic_cast<LevelLayer*>(levelScene->getChildByTag(LevelLayer::kLayerTag));
    }
    // Looks exactly two levels down, because a dialog sits in a host node that is itself the
    // scene's child. One added straight to the scene would not be counted.
    template <class Dialog>
    static int shown(engine::Scene* scene) {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) {
            for (engine::Node* inner : child->getChildren()) count += dynamic_cast<Dialog*>(inner) != nullptr;
        }
        return count;
    }
};

TEST_F(ResultsTest, StarsAppearOneByOneAndTheScoreCountsUp) {
    engine::Scene* level = pushLevel(0, 0);
    CNWinLayer* win = CNWinLayer::create(layerOf(level), 5000, 2, 0, 0);
    level->addChild(win, 1, LevelLayer::kWinLayerTag);
    driver_->runFrames(30);  // 0.5 s: the first star is in
    auto visibleStars = [win] {
        int count = 0;
        for (engine::Sprite* star : win->getStarSprites()) count += star->isVisible();
        return count;
    };
    ASSERT_EQ(win->getStarSprites().size(), 2u);
    EXPECT_EQ(visibleStars(), 1);
    // The score stays hidden while the stars are still coming in.
    EXPECT_FALSE(win->getScoreLabel()->isVisible());
    driver_->runFrames(24);  // 0.9 s: both stars
    EXPECT_EQ(visibleStars(), 2);
    // This makes 30 + 24 + 90 = 144 frames, or 2.4 s, by which time the count has to have reached
    // its end.
    driver_->runFrames(90);
    EXPECT_TRUE(win->getScoreLabel()->isVisible());
    EXPECT_EQ(win->getShownScore(), 5000);
    EXPECT_EQ(win->getScoreLabel()->getString(), "5000");
    EXPECT_FALSE(win->getBestBadge());
}

TEST_F(ResultsTest, ALossWithoutLivesOffersLivesAndMenuStillLeaves) {
    // Replaces the five lives from SetUp before the level and the lose layer exist.
    BKDataGame::shareGame()->lives = 0;
    engine::Scene* level = pushLevel(0, 3);
    engine::RefPtr<CNLoseLayer> lose(CNLoseLayer::create(layerOf(level), 100, 0, 0, 3));
    level->addChild(lose.get(), 1, LevelLayer::kLoseLayerTag);
    driver_->runFrame();
    // With no lives left, a replay brings up the dialog and leaves the lose layer in place, so its
    // menu button can still be used below.
    lose->buttonResetCallback(nullptr);
    driver_->runFrame();
    EXPECT_EQ(shown<CNNoMoreLivesDlg>(level), 1);
    EXPECT_TRUE(lose->getParent());
    lose->buttonMenuCallback(nullptr);
    driver_->runFrame();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
}

TEST_F(ResultsTest, NextAfterTheLastLevelOfStageThreeGoesToTheLobbyAndTheFourthStage) {
    // Both indices count from zero: 2 is the third stage and 59 its sixtieth level.
    engine::Scene* level = pushLevel(2, 59);
    CNWinLayer* win = CNWinLayer::create(layerOf(level), 9000, 3, 2, 59);
    level->addChild(win, 1, LevelLayer::kWinLayerTag);
    driver_->runFrame();
    win->buttonNextCallback(nullptr);
    driver_->runFrame();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
    // The stage index moves on from 2 to 3, which is the fourth stage.
    EXPECT_EQ(CNInfo::getStageIndex(), 3);
}

TEST_F(ResultsTest, ReplayWithABrokenRecordShowsTheRankingFirst) {
    // The two flags describe a level played before whose record was broken. They are stored before
    // the win layer is created.
    CNInfo::setIsFirstPlay(0, 4, false);
    CNInfo::setIsBreakRecord(0, 4, true);
    engine::Scene* level = pushLevel(0, 4);
    // The layer leaves its parent during the replay, so this reference keeps it alive for the
    // getParent check at the end.
    engine::RefPtr<CNWinLayer> win(CNWinLayer::create(layerOf(level), 9000, 3, 0, 4));
    level->addChild(win.get(), 1, LevelLayer::kWinLayerTag);
    driver_->runFrame();
    win->buttonResetCallback(nullptr);
    driver_->runFrame();
    EXPECT_EQ(shown<CNRankScene>(level), 1);
    EXPECT_EQ(CNStartGame::shareStartGame()->getLevel(), 4);
    EXPECT_FALSE(win->getParent());
}

TEST_F(ResultsTest, ResumeActsOnceAndTheLevelRunsAgain) {
    engine::Scene* level = pushLevel(0, 0);
    auto* layer = dynamic_cast<LevelLayer*>(level->getChildByTag(LevelLayer::kLayerTag));
    ASSERT_TRUE(layer);
    // Stops the level by hand, so that isRunning() below can turn true only if resuming enters it
    // again.
    layer->onExit();
    // Kept here so its state can be read after it removed itself.
    engine::RefPtr<CNPauseLayer> pause(CNPauseLayer::create(layer));
    level->addChild(pause.get(), 1, LevelLayer::kPauseLayerTag);
    driver_->runFrames(20);
    pause->buttonResumeCallback(nullptr);
    // Checked before another frame runs: the callback itself must disable the menu, which is what
    // keeps a second tap from resuming twice.
    EXPECT_FALSE(pause->getMenu()->isEnabled());
    EXPECT_TRUE(layer->isRunning());
    driver_->runFrames(60);
    EXPECT_FALSE(pause->getParent());
}

TEST_F(ResultsTest, ReplayFromPauseKeepsTheLevelPendingAndAWayBackForgetsIt) {
    // Neither a first play nor a broken record, the two cases in which a ranking would come first.
    CNInfo::setIsFirstPlay(0, 0, false);
    CNInfo::setIsBreakRecord(0, 0, false);
    engine::Scene* level = pushLevel(0, 0);
    auto* layer = dynamic_cast<LevelLayer*>(level->getChildByTag(LevelLayer::kLayerTag));
    layer->onExit();
    CNPauseLayer* pause = CNPauseLayer::create(layer);
    level->addChild(pause, 1, LevelLayer::kPauseLayerTag);
    driver_->runFrame();
    pause->buttonResetCallback(nullptr);
    // The level layer is held as pending while the player chooses, and going back to the lobby
    // must drop it, or a later start could still refer to a level that is gone.
    EXPECT_EQ(CNStartGame::shareStartGame()->getPendingNode(), layer);
    CNBackToLobbyFromRank::shareBackToLobby()->RankBack();
    driver_->runFrame();
    EXPECT_EQ(CNStartGame::shareStartGame()->getPendingNode(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
}

}  // namespace
