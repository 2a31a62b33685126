// A level whose file cannot be read is not played: it stores nothing, gives back the life spent on
// starting it, says so and goes back to the stage list; a readable file without companions wins.
#include "ScreenTest.h"

#include <fstream>

#include "BKDataGame.h"
#include "CNLevelServices.h"
#include "LevelLayer.h"
#include "dialogs/CNDlgLayer.h"

namespace {

// Pushes a level over the test's scene from a chosen file and compares what a failed load leaves
// behind with what a readable file does. start() spends a life, pushes the level and runs three
// frames, so the tests can look at the outcome as soon as it returns. The failing files go through
// one test in turn, sharing the store and the scene stack, so each case has to end back on the
// test's scene.
class LevelLoadFailureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Skipping here also skips the test body, while TearDown() still runs.
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        CNLevelServices::resetForTests();
    }
    // Pushes the level over the test's scene as the shop's Start does, after spending a life.
    LevelLayer* start(const std::string& file) {
        // Four lives less one leaves three, so a later count of four shows that the life was given
        // back.
        BKDataGame::shareGame()->lives = 4;
        BKDataShare::shareData()->lifeReduce(1);
        LevelLayer* layer = LevelLayer::createLevelFromFile(0, 5, file);
        engine::Scene* level = engine::Scene::create();
        level->addChild(layer, 0, LevelLayer::kLayerTag);
        engine::Director::getInstance()->pushScene(level);
        driver_->runFrames(3);
        return layer;
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(LevelLoadFailureTest, AFileThatCannotBeReadStoresNothingAndGoesBack) {
    const std::string fixtures = std::string(VEXMOOR_FIXTURES_DIR) + "/levels/";
    // The garbage text breaks off with its plist, dict and array still open. The two fixtures, by
    // contrast, are files that exist but offer no elements to play.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", dir_ + "/level005.plist"},
        {"not a plist", write("garbage.plist", "<plist><dict><key>element</key><array><dict>")},
        {"empty dictionary", fixtures + "empty/level000.plist"},
        {"no element array", fixtures + "noelement/level000.plist"},
    };
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayer* layer = start(c.file);
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->isLoadFailed());
        EXPECT_FALSE(layer->isWon());
        // The default of -1 tells a missing entry from a stored 0.
        EXPECT_EQ(store->getIntegerForKey("level005Star", -1), -1);
        EXPECT_EQ(store->getIntegerForKey("level005Score", -1), -1);
        EXPECT_FALSE(store->getBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", false));
        EXPECT_EQ(CNLevelServices::uploadCount(), 0);
        EXPECT_EQ(BKDataGame::shareGame()->lives, 4u);
        CNDlgLayer* dialog = openDialog<CNDlgLayer>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->getTextLabel()->getString(), "This level could not be loaded");
        // Nothing more happens while the message is up.
        driver_->runFrames(30);
        EXPECT_EQ(openDialogs<CNDlgLayer>().size(), 1u);
        // A life given back on every frame, or a second time, would push the count past four.
        EXPECT_EQ(BKDataGame::shareGame()->lives, 4u);
        tapNode(dialog->getOKButton(), 4);
        // Confirming the message takes the level off the stack, which brings back the scene it was
        // pushed over.
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
        EXPECT_FALSE(BKDataShare::shareData()->getIsPlayingGame());
    }
}

TEST_F(LevelLoadFailureTest, AReadableFileWithoutCompanionsIsWonOnItsFirstFrame) {
    // The file holds a single element with its id, position and angle: enough to load, with no
    // companion left to wait for.
    LevelLayer* layer =
        start(write("level005.plist",
                    "<plist><dict><key>element</key><array><dict><key>id</key><string>01</string>"
                    "<key>px</key><string>60</string><key>py</key><string>70</string>"
                    "<key>angle</key><string>0</string></dict></array></dict></plist>"));
    EXPECT_FALSE(layer->isLoadFailed());
    EXPECT_TRUE(layer->isWon());
    EXPECT_EQ(openDialog<CNDlgLayer>(), nullptr);
    driver_->runFrames(10);
    // The win has to reach the store too: one star under the key of level 5, read after ten more
    // frames.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("level005Star", -1), 1);
}

}  // namespace
