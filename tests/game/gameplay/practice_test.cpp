// A level played for practice (the editor's Play, --play): the same play, but nothing is stored,
// spent or uploaded, and every way out hands the outcome back once.
#include "GameplayTest.h"
#include "DataObjects/BKDataGame.h"

namespace {

// Plays fixture levels in practice mode and checks what reaches the end handler and what stays
// untouched in the store, the lives and the upload count. Ends collects the outcomes as a list, so
// a second call would show as a second entry. Its handler captures this, so an Ends object must
// stay in place for as long as its layer can call back. startPractice puts the layer into a scene
// of its own, and the tests then end it by running frames or by leaving.
struct Ends {
    std::vector<LevelLayer::PracticeOutcome> seen;
    LevelLayer::PracticeEnd handler() {
        return [this](const LevelLayer::PracticeOutcome& outcome) { seen.push_back(outcome); };
    }
};

class PracticeTest : public GameplayTest {
protected:
    LevelLayer* startPractice(const std::string& fixture, Ends& ends) {
        useLevels(fixture);
        LevelLayer* layer = LevelLayer::createPractice(0, 0, "level000.plist", ends.handler());
        engine::Scene* holder = engine::Scene::create();
        holder->addChild(layer, 0, LevelLayer::kLayerTag);
        engine::Director::getInstance()->runWithScene(holder);
        return layer;
    }
};

TEST_F(PracticeTest, AWinIsHandedBackAndNothingIsKept) {
    // Read before the level starts, so the later comparison holds for whatever number of lives the
    // game begins with.
    const int lives = BKDataGame::shareGame()->lives;
    Ends ends;
    LevelLayer* layer = startPractice("nocompanion", ends);
    ASSERT_TRUE(layer->isPractice());
    driver.runFrames(200);
    ASSERT_EQ(ends.seen.size(), 1u);
    EXPECT_TRUE(ends.seen[0].won);
    EXPECT_FALSE(ends.seen[0].left);
    EXPECT_EQ(ends.seen[0].score, 3000);
    // Stage 0, level 0 gives two stars from 3000 and three from 4000, so 3000 earns exactly two.
    EXPECT_EQ(ends.seen[0].stars, 2);
    EXPECT_EQ(CNLevelServices::uploadCount(), 0);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key :
         {"level000Score", "level000Star", "scene0CurrentLevel", "SANDBOX_UNLCOK_LEVEL_REFRESH"})
        EXPECT_FALSE(store->hasKey(key)) << key;
    EXPECT_EQ(BKDataGame::shareGame()->lives, lives);
    // No result screen over the level.
    EXPECT_EQ(layer->getParent()->getChildByTag(LevelLayer::kWinLayerTag), nullptr);
}

TEST_F(PracticeTest, PauseAndBackLeaveOnce) {
    for (bool pause : {true, false}) {
        Ends ends;
        LevelLayer* layer = startPractice("arena", ends);
        driver.runFrame();
        if (pause) {
            layer->menuPauseCallback(nullptr);
        } else {
            layer->keyBackClicked();
        }
        // A second way out in the same frame: the layer has already ended, so the list must stay
        // at one entry.
        layer->keyBackClicked();
        driver.runFrames(5);
        ASSERT_EQ(ends.seen.size(), 1u) << pause;
        EXPECT_TRUE(ends.seen[0].left);
        EXPECT_FALSE(ends.seen[0].won);
        EXPECT_EQ(layer->getParent()->getChildByTag(LevelLayer::kPauseLayerTag), nullptr);
        EXPECT_EQ(CNLevelServices::exitConfirmCount(), 0);
    }
}

}  // namespace
