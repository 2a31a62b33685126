// `vexmoor --level S-L` starts the level over the lobby with the stage's level list open, so that
// leaving the level lands on that list as it does for a level started from the shop.
#include "ScreenTest.h"

#include "CNLobbyScene.h"
#include "CNPauseLayer.h"
#include "CNSelectStageLayer.h"
#include "GameApp.h"
#include "LevelLayer.h"
#include "engine/backend/LaunchOptions.h"
#include "engine/scene/Menu.h"

namespace {

// Starts the app with a level named in the launch options, then leaves that level through the
// pause dialog and expects the lobby with the stage's level list open. The options are shared
// state that has to be filled in before nativeInit() runs. The helpers find the level layer by its
// tag and the buttons by searching the node tree, and the taps go through the driver as a finger's
// would.
class LevelShortcutTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        // The options count from one and the level from zero: stage 2, level 4 is reported as
        // scene index 1, level index 3.
        engine::LaunchOptions::shared().levelStage = 2;
        engine::LaunchOptions::shared().levelIndex = 4;
    }
    void TearDown() override {
        // The options outlive the test, so they go back to their defaults before another one reads
        // them.
        engine::LaunchOptions::shared() = engine::LaunchOptions();
        GameApp::destroyForTests();
        BKDataShare::shareData()->setIsPlayingGame(false);
        ScreenTest::TearDown();
    }
    static LevelLayer* runningLevel() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // Null both when no scene is running and when the running scene holds no level.
        return running ? dynamic_cast<LevelLayer*>(running->getChildByTag(LevelLayer::kLayerTag)) : nullptr;
    }
    // The first menu item found under a node.
    static engine::Node* firstMenuItem(engine::Node* node) {
        // Searches depth first. A menu without items does not end the search.
        for (engine::Node* child : node->getChildren()) {
            if (dynamic_cast<engine::Menu*>(child) && !child->getChildren().empty())
                return child->getChildren()[0];
            if (engine::Node* found = firstMenuItem(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(LevelShortcutTest, ThePauseAndListButtonsClickAndTheListButtonGoesToTheLevelList) {
    GameApp::nativeInit(480, 320);
    driver_->runFrames(3);
    LevelLayer* level = runningLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getSceneIndex(), 1);
    EXPECT_EQ(level->getLevelIndex(), 3);

    // Forgets the sounds of the start, so the counts below are one click for the pause button and
    // two after the list button.
    silent()->clear();
    tapNode(firstMenuItem(level->getHudBar()), 30);
    CNPauseLayer* pause = openDialog<CNPauseLayer>();
    ASSERT_TRUE(pause);
    EXPECT_EQ(effectCount("anniujihuo2.wav"), 1);
    ASSERT_EQ(pause->getMenu()->getChildrenCount(), 3u);
    tapNode(pause->getMenu()->getChildren()[2], 3);  // back to the level list
    EXPECT_EQ(effectCount("anniujihuo2.wav"), 2);

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running);
    EXPECT_EQ(runningLevel(), nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    // The lobby is the scene's first child, and the list lies open over it as a dialog.
    EXPECT_TRUE(dynamic_cast<CNLobbyScene*>(running->getChildren().front()));
    CNSelectStageLayer* list = openDialog<CNSelectStageLayer>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getStage(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lastScene", -1), 1);
}

}  // namespace
