// The character shop: modes, choosing, and starting a level with a life.
#include "ScreenTest.h"

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "CNShopScene.h"
#include "LevelLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "dialogs/CNRankLayer.h"
#include "dialogs/CNRankScene.h"
#include "engine/io/TextureCache.h"

namespace {

// Drives the character shop through the dialog queue, in browse mode or for a level, and checks
// what it does to the chosen character and the lives in BKDataGame. ShopTest::open creates it for
// scene 0, level 3 and lets 30 frames pass before a test touches it. Starting takes a life at
// once, but the game begins only when the heart has flown. It begins through the delegate if there
// is one, and otherwise by pushing the level scene. RecordingStart counts these starts, so both a
// missing and a repeated one show.
class RecordingStart : public CNShopDelegate {
public:
    void startGame() override { ++starts; }
    int starts = 0;
};

class ShopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        game_ = BKDataGame::shareGame();
        // Characters count from 1 and cards from 0, so character 1 is getCards()[0].
        game_->characterID = 1;
        game_->lives = 5;
    }
    CNShopScene* open(bool browse, CNShopDelegate* delegate = nullptr) {
        CNShopScene* shop = CNShopScene::create(0, 3, browse, delegate, nullptr);
        SHUI::SHDialogQueue::shareQueue()->insertDialog(shop, 0);
        driver_->runFrames(30);
        return shop;
    }
    BKDataGame* game_ = nullptr;
};

TEST_F(ShopTest, BrowseModeHasNoStartAndLevelModeHasOne) {
    EXPECT_FALSE(open(true)->getStartButton());
    EXPECT_TRUE(open(false)->getStartButton());
}

TEST_F(ShopTest, ChoosingTheCurrentCharacterRebuildsNothing) {
    CNShopScene* shop = open(true);
    // An assertion, because the card is indexed below.
    ASSERT_EQ(shop->getCards().size(), 3u);
    int builds = shop->getBuildCount();
    // This card belongs to the character already chosen, so neither the build count nor the ID may
    // change.
    shop->clickCheckBox(shop->getCards()[0]);
    EXPECT_EQ(shop->getBuildCount(), builds);
    EXPECT_EQ(game_->characterID, 1u);
}

TEST_F(ShopTest, PageDotsUnderTheCardsFollowTheCarousel) {
    CNShopScene* shop = open(true);
    SHIndicatorScale* dots = shop->getIndicator();
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->getTotalPages(), 3);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Lists the dots, tagged 0 to 2, that show the lit picture. The cache hands out one texture
    // per picture, so comparing pointers is enough. Returning a list also exposes two lit dots or
    // none.
    auto lit = [&] {
        std::vector<int> pages;
        for (int i = 0; i < 3; ++i) {
            auto* dot = dynamic_cast<engine::Sprite*>(dots->getChildByTag(i));
            if (dot && dot->getTexture() == textures->addImage("shop/dian1.png")) pages.push_back(i);
        }
        return pages;
    };
    EXPECT_EQ(lit(), std::vector<int>{0});
    // Centred under the carousel, below the lowest card and above the description.
    const engine::Vec2 at = dots->convertToWorldSpace(
        engine::Vec2(dots->getContentSize().width / 2, dots->getContentSize().height / 2));
    const engine::Node* card = shop->getCards()[0];
    EXPECT_NEAR(at.x, card->convertToWorldSpace(engine::Vec2(card->getContentSize().width / 2, 0)).x, 1);
    // World y grows upwards, so the top edge of the dots must not lie above the bottom edge of the
    // card, give or take half a unit.
    EXPECT_LE(dots->convertToWorldSpace(engine::Vec2(0, dots->getContentSize().height)).y,
              card->convertToWorldSpace(engine::Vec2::ZERO).y + 0.5f);
    tapNode(shop->getRightArrow(), 30);
    EXPECT_EQ(lit(), std::vector<int>{1});
    tapNode(shop->getRightArrow(), 30);
    EXPECT_EQ(lit(), std::vector<int>{2});
    // Choosing the centre card rebuilds the pages; the dots stay with them.
    tapNode(shop->getCards()[2], 5);
    EXPECT_EQ(game_->characterID, 3u);
    // The same object as before the rebuild, and not a new one that merely looks alike.
    EXPECT_EQ(shop->getIndicator(), dots);
    EXPECT_EQ(lit(), std::vector<int>{2});
}

TEST_F(ShopTest, ASideCardCannotBeChosenButTheCentreOneCan) {
    CNShopScene* shop = open(true);
    // The first page is in the centre, so card 1 is at the side and the click must leave character
    // 1 in place.
    shop->clickCheckBox(shop->getCards()[1]);
    EXPECT_EQ(game_->characterID, 1u);
    shop->clickRight(nullptr);
    driver_->runFrames(30);
    shop->clickCheckBox(shop->getCards()[1]);
    EXPECT_EQ(game_->characterID, 2u);
    // Rebuilt with the chosen card in the centre at once, one pair of arrows.
    EXPECT_EQ(shop->getPageView()->getCurrentPage(), 1);
    // The card's grandparent carries the scale. No frame runs after the choice, so 0.9 must be set
    // directly and not reached by an animation.
    EXPECT_FLOAT_EQ(shop->getCards()[1]->getParent()->getParent()->getScale(), 0.9f);
    EXPECT_TRUE(shop->getLeftArrow()->isVisible());
    EXPECT_TRUE(shop->getRightArrow()->isVisible());
    EXPECT_EQ(shop->getDescriptionLabel()->getString(), shop->getPageCharacters()[1].description);
}

TEST_F(ShopTest, StartWithoutLivesSpendsNothingAndOffersMoreLives) {
    game_->lives = 0;
    // Declared before the shop is opened, because the shop is given a pointer to it.
    RecordingStart start;
    CNShopScene* shop = open(false, &start);
    silent()->clear();
    tapNode(shop->getStartButton(), 20);
    EXPECT_EQ(effectCount("anniujihuo2.wav"), 1);
    EXPECT_TRUE(openDialog<CNNoMoreLivesDlg>());
    // Longer than the 109 frames after which a normal start has happened, so a start that was
    // merely delayed would show up here.
    driver_->runFrames(120);
    EXPECT_EQ(game_->lives, 0u);
    EXPECT_EQ(start.starts, 0);
    // The shop stays under it, for when lives come.
    EXPECT_TRUE(shop->getParent());
}

TEST_F(ShopTest, BackClosesTheShopAndForALevelReopensItsRanking) {
    for (bool browse : {true, false}) {
        SCOPED_TRACE(browse ? "browse" : "level");
        // Empties the queue left by the round before, so that its dialogs cannot hold back or
        // stand in for this round's.
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        CNShopScene* shop = open(browse);
        // The shop is looked at after it has closed, so a reference keeps it alive.
        engine::RefPtr<CNShopScene> keep(shop);
        silent()->clear();
        tapNode(shop->getBackButton(), 20);
        EXPECT_EQ(effectCount("anniujihuo2.wav"), 1);
        EXPECT_FALSE(shop->isRunning());
        CNRankScene* ranking = openDialog<CNRankScene>();
        // Browsing must bring up no ranking, and a level must bring one up.
        EXPECT_EQ(ranking != nullptr, !browse);
        if (ranking) {
            // Scene 0 and level 3 are the values open() gave the shop.
            EXPECT_EQ(ranking->getRankLayer()->getSceneIndex(), 0);
            EXPECT_EQ(ranking->getRankLayer()->getLevelIndex(), 3);
            ranking->removeFromParentAndCleanup(true);
        }
    }
}

TEST_F(ShopTest, StartSpendsOneLifeAndStartsAfterTheHeartFlies) {
    game_->lives = 1;
    RecordingStart start;
    CNShopScene* shop = open(false, &start);
    engine::RefPtr<CNShopScene> keep(shop);
    shop->clickStart(nullptr);
    // The life is gone before any frame runs, well ahead of the start itself.
    EXPECT_EQ(game_->lives, 0u);
    // No start after 107 frames and exactly one after 109 pins the delay to about 1.8 s at 60
    // frames a second. A change to the heart's flight moves these numbers.
    driver_->runFrames(107);
    EXPECT_EQ(start.starts, 0);
    driver_->runFrames(2);
    EXPECT_EQ(start.starts, 1);
    EXPECT_FALSE(shop->getParent());
}

TEST_F(ShopTest, WithoutADelegateStartPushesTheLevel) {
    CNShopScene* shop = open(false);
    shop->clickStart(nullptr);
    // A few frames more than the 109 that the start needs.
    driver_->runFrames(115);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene_);
    // The test's own scene and the level pushed above it: the shop must push and not replace, or
    // there would be nothing to return to.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
}

}  // namespace
