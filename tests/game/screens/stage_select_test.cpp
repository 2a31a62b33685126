// The stage's level chooser: the grid, the stars, the pages and what a tap opens.
#include "CNNotificationNames.h"
#include "ScreenTest.h"

#include "CNInfo.h"
#include "CNSelectStageLayer.h"
#include "CNShopScene.h"
#include "dialogs/CNRankScene.h"
#include "engine/runtime/NotificationCenter.h"

namespace {

// Checks the level chooser of one stage: its grid, stars and pages, and whether a chosen level
// opens the shop or the ranking. The stage comes from the stored "lastScene", which counts from
// zero, so the 1 set here is shown as "Stage 2". Progress is read when the layer is built, so
// tests store stars and CNInfo flags before they call open(). The dialog queue puts the layer in a
// host node under the scene, which is why shown() looks two levels down.
class StageSelectTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        engine::UserDefault::getInstance()->setIntegerForKey("lastScene", 1);
    }
    CNSelectStageLayer* open() {
        CNSelectStageLayer* layer = CNSelectStageLayer::create(0);
        SHUI::SHDialogQueue::shareQueue()->insertDialog(layer, 0);
        driver_->runFrames(30);
        return layer;
    }
    // The dialogs of a kind on screen.
    template <class Dialog>
    int shown() const {
        int count = 0;
        for (engine::Node* child : scene_->getChildren()) {
            for (engine::Node* inner : child->getChildren()) count += dynamic_cast<Dialog*>(inner) != nullptr;
        }
        return count;
    }
    int shopsShown() const { return shown<CNShopScene>(); }
};

TEST_F(StageSelectTest, TheTitleNamesTheStageAndItsStarsSoFar) {
    // Stars of stage 2 count; the same level of stage 1 does not.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The keys take the stage and level from zero, so these are the first and last levels of stage
    // 2.
    store->setIntegerForKey(CNInfo::levelKey(1, 0, "Star"), 3);
    store->setIntegerForKey(CNInfo::levelKey(1, 59, "Star"), 2);
    store->setIntegerForKey(CNInfo::levelKey(0, 0, "Star"), 3);
    CNSelectStageLayer* layer = open();
    ASSERT_TRUE(layer->getStarsLabel());
    // 3 + 2 stars out of 60 levels with 3 stars each, or 180. Counting stage 1 as well would give
    // 8.
    EXPECT_EQ(layer->getStarsLabel()->getString(), "5/180");
    bool named = false;
    // The title has no getter here, so it is looked for among the siblings of the stars label.
    for (engine::Node* child : layer->getStarsLabel()->getParent()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) named |= label->getString() == "Stage 2";
    }
    EXPECT_TRUE(named);
}

TEST_F(StageSelectTest, LevelsFillFivePerRowAndFifteenPerPage) {
    CNSelectStageLayer* layer = open();
    EXPECT_EQ(layer->getStage(), 1);
    // Index 14 is the last button of the first page: 14 / 5 = 2 and 14 % 5 = 4, so it stands in
    // the third row and fifth column.
    engine::MenuItemImage* last = layer->getLevelButton(14);
    ASSERT_TRUE(last);
    EXPECT_FLOAT_EQ(last->getPositionX(), 310);
    EXPECT_FLOAT_EQ(last->getPositionY(), 56);
    // Level 16 is the first button of the second page.
    engine::Node* firstPage = layer->getLevelButton(0)->getParent()->getParent();
    // The page is two levels above the button. Index 15 / 15 = 1 puts this one on the second page.
    engine::Node* secondPage = layer->getLevelButton(15)->getParent()->getParent();
    EXPECT_NE(firstPage, secondPage);
    EXPECT_FLOAT_EQ(secondPage->getPositionX(), 340);
}

TEST_F(StageSelectTest, EarnedStarsFillFromTheLeft) {
    engine::UserDefault::getInstance()->setIntegerForKey(CNInfo::levelKey(1, 4, "Star"), 2);
    CNSelectStageLayer* layer = open();
    engine::MenuItemImage* button = layer->getLevelButton(4);
    std::vector<float> earned;
    int empty = 0;
    for (engine::Node* child : button->getChildren()) {
        // Earned stars are told apart by their z-order: they lie at 2, over the empty ones at 1.
        if (child->getZOrder() == 2) earned.push_back(child->getPositionX());
        if (child->getZOrder() == 1 && dynamic_cast<engine::Sprite*>(child)) ++empty;
    }
    float mid = button->getContentSize().width / 2;
    // Stars stand 15 apart, so two of them fill the left and middle places. The order of the list
    // counts too, as the children must come from left to right.
    EXPECT_EQ(earned, (std::vector<float>{mid - 15, mid}));
    // The empty stars stay under the earned ones, so there are three whatever the result was.
    EXPECT_EQ(empty, 3);
}

TEST_F(StageSelectTest, OpensOnThePageOfTheCurrentLevelWithTheRightArrows) {
    // Set before open(): 47 / 15 = 3, the last of the four pages that 60 levels fill, so there is
    // nothing further to the right.
    CNInfo::setLevelIndexOfScene(1, 47);
    CNSelectStageLayer* layer = open();
    EXPECT_EQ(layer->getPageView()->getCurrentPage(), 3);
    EXPECT_TRUE(layer->getLeftArrow()->isVisible());
    EXPECT_FALSE(layer->getRightArrow()->isVisible());
    // The right arrow has to come back within this call, since no frame runs before the check.
    layer->clickLeft(nullptr);
    EXPECT_TRUE(layer->getRightArrow()->isVisible());
}

TEST_F(StageSelectTest, ATapOpensTheShopButASwipeOpensNothing) {
    // A played level without a broken record goes straight to the shop, so a tap that gets through
    // shows up in shopsShown().
    CNInfo::setIsFirstPlay(1, 2, false);
    CNInfo::setIsBreakRecord(1, 2, false);
    CNSelectStageLayer* layer = open();
    engine::Vec2 at = layer->getLevelButton(2)->convertToWorldSpace(engine::Vec2(20, 20));
    driver_->touchDown(at);
    driver_->runFrame();
    // Six steps of 6 units move the finger 36 to the left, far enough for the release to count as
    // a swipe although it began on a button.
    for (int i = 1; i <= 6; ++i) {
        driver_->touchMove(at + engine::Vec2(-6.0f * i, 0));
        driver_->runFrame();
    }
    driver_->touchUp(at + engine::Vec2(-36, 0));
    driver_->runFrames(30);
    EXPECT_EQ(shopsShown(), 0);

    // The swipe may have turned the page. Going back to the first one puts the same button under
    // the same point, so the tap differs from the swipe only in its movement.
    layer->getPageView()->gotoPage(0, 0);
    driver_->runFrame();
    driver_->tap(at);
    driver_->runFrames(30);
    EXPECT_EQ(shopsShown(), 1);
}

TEST_F(StageSelectTest, AFirstPlayOrABrokenRecordOpensTheRankingFirst) {
    // Level 5 was played and its record not broken; level 6's last play broke its record.
    CNInfo::setIsFirstPlay(1, 5, false);
    CNInfo::setIsBreakRecord(1, 5, false);
    CNInfo::setIsFirstPlay(1, 6, false);
    CNInfo::setIsBreakRecord(1, 6, true);
    CNSelectStageLayer* layer = open();
    // Nothing is stored for level 4, which makes it a first play, while level 6 has a broken
    // record: one level for either reason.
    for (int level : {4, 6}) {
        layer->clickLevel(layer->getLevelButton(level));
        driver_->runFrame();
    }
    // The first ranking is not closed before the second level is clicked, so both are counted.
    EXPECT_EQ(shown<CNRankScene>(), 2);
    layer->clickLevel(layer->getLevelButton(5));
    driver_->runFrame();
    EXPECT_EQ(shopsShown(), 1);
}

TEST_F(StageSelectTest, AWonLevelRefreshesTheStarsOnReturnAndHomeCloses) {
    CNSelectStageLayer* layer = open();
    engine::RefPtr<CNSelectStageLayer> keep(layer);
    // The level scene covers the lobby: the dialog leaves the stage and comes back.
    engine::RefPtr<engine::Node> host(layer->getParent());
    // Taken out without cleanup and held by host, so the same dialog can be put back instead of a
    // new one that would read the stars anyway.
    host->removeFromParentAndCleanup(false);
    engine::UserDefault::getInstance()->setIntegerForKey(CNInfo::levelKey(1, 0, "Star"), 3);
    // The stars and the refresh flag are stored while the dialog is off the stage, so its return
    // is what has to pick them up.
    engine::UserDefault::getInstance()->setBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", true);
    scene_->addChild(host.get(), 1000);
    driver_->runFrame();
    int earned = 0;
    // Counts the earned stars by their z-order of 2, as in the test of how they fill.
    for (engine::Node* child : layer->getLevelButton(0)->getChildren()) earned += child->getZOrder() == 2;
    EXPECT_EQ(earned, 3);
    // The fallback is true, so false means that the dialog cleared the flag itself and will not
    // refresh again without a new win.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("SANDBOX_UNLCOK_LEVEL_REFRESH", true));

    // The dialog is closed by the notification alone, and the host must leave the scene with it.
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::GAME_TO_LOBBY);
    EXPECT_FALSE(host->getParent());
}

}  // namespace
