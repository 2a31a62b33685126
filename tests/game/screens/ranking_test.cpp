// The friends' ranking: where the player goes, the bands past 100, paging, waiting and failures.
#include "ScreenTest.h"

#include "BKDataGame.h"
#include "BuildSettings.h"
#include "CNInfo.h"
#include "LoopbackPorts.h"
#include "dialogs/CNRankLayer.h"
#include "net/BKNetWrapper.h"

namespace {

// Builds one friend's row. The nickname and Facebook id have defaults because most tests look only
// at order and score.
BKDataRankWithin100 row(uint32_t uid, uint32_t score, const char* nick = "friend", uint64_t facebook = 0) {
    BKDataRankWithin100 r;
    r.uid = uid;
    r.score = score;
    r.facebookUid = facebook;
    r.game.nick = nick;
    return r;
}

// Tests hand pages to the layer through page() and read the result from its rows. The player's own
// score comes from the stored settings, so a test that needs one stores it before the page
// arrives.
class RankingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        // None of the friends' rows in these tests uses 7, so no friend is taken for the player.
        BKDataGame::shareGame()->uid = 7;
        // Built off stage: no request goes out, the pages come from the test.
        layer_ = CNRankLayer::create(0, 2);
        ASSERT_TRUE(layer_);
    }
    // Calls the layer's own handler as a finished request would. Status 1 is success, 0 a failure.
    // The three limits of 300, 200 and 100 are what the bands past 100 are measured against.
    void page(std::vector<BKDataRankWithin100> rows, bool hasMore, uint32_t status = 1) {
        engine::RefPtr<BKDataRcvLevelRanking> result =
            engine::RefPtr<BKDataRcvLevelRanking>::adopt(new BKDataRcvLevelRanking());
        result->status = status;
        result->hasMore = hasMore;
        result->ranks = std::move(rows);
        result->rank200.score = 300;
        result->rank300.score = 200;
        result->rank500.score = 100;
        layer_->getRankingDidFinished(*result, nullptr);
    }
    unsigned cells() { return layer_->numberOfCellsInTableView(layer_->getTable()); }
    // Holds the layer while it has no parent to keep it alive.
    engine::RefPtr<CNRankLayer> layer_;
};

TEST_F(RankingTest, APlayerTiedWithAFriendGoesFirst) {
    engine::UserDefault::getInstance()->setIntegerForKey(CNInfo::levelKey(0, 2, "Score"), 500);
    page({row(1, 900, "a"), row(2, 500, "b"), row(3, 500, "c"), row(4, 100, "d")}, false);
    // The player goes before the first friend whose score is not above the player's.
    EXPECT_EQ(layer_->getRanking().me.rank, 2u);
    struct Expected {
        unsigned idx;
        const char* rank;
        const char* score;
    };
    // Row 0 is the player's whatever the rank, and the friends follow in order. With 900, 500, 500
    // and 100 against the player's 500, the player is second and the tied friends move down to 3
    // and 4.
    for (Expected e : {Expected{0, "2", "500"}, Expected{1, "1", "900"}, Expected{2, "3", "500"},
                       Expected{3, "4", "500"}, Expected{4, "5", "100"}}) {
        CNRankLayer::RowTexts texts = layer_->rowTexts(e.idx);
        EXPECT_EQ(texts.rank, e.rank) << e.idx;
        EXPECT_EQ(texts.score, e.score) << e.idx;
    }
    // The player, four friends and the invite row.
    EXPECT_EQ(cells(), 6u);
}

TEST_F(RankingTest, PastAHundredThePlayerShowsABand) {
    struct Case {
        int best;
        const char* band;
    };
    // The limits are 300, 200 and 100: 350 beats the first and gives "100+", 250 lies below it and
    // gives "200+", 150 gives "300+", and 50 is under all three.
    for (Case c : {Case{350, "100+"}, Case{250, "200+"}, Case{150, "300+"}, Case{50, "500+"}}) {
        // A new layer for each case, because a further page would be appended to the rows of the
        // last one.
        layer_ = CNRankLayer::create(0, 2);
        engine::UserDefault::getInstance()->setIntegerForKey(CNInfo::levelKey(0, 2, "Score"), c.best);
        std::vector<BKDataRankWithin100> rows;
        // Scores run from 1000 down to 901, so all hundred friends are above the player in every
        // case.
        for (uint32_t i = 0; i < 100; ++i) rows.push_back(row(100 + i, 1000 - i));
        page(rows, false);
        // The player is not put into the list here; in the shorter rankings the list counts one
        // more than the friends.
        EXPECT_EQ(layer_->getRanking().ranks.size(), 100u);
        EXPECT_EQ(layer_->rowTexts(0).rank, c.band) << c.best;
    }
}

TEST_F(RankingTest, MoreAppendsTheNextPageBelow) {
    page({row(1, 900), row(2, 800)}, true);
    EXPECT_EQ(layer_->getPagesLoaded(), 1u);
    // Player, two friends, "More", invite.
    EXPECT_EQ(cells(), 5u);
    page({row(3, 700), row(4, 600)}, false);
    // Two friends from each page and the player. Row 3 is the first of the new page, after the
    // player, 900 and 800, and with hasMore false the "More" row is gone.
    EXPECT_EQ(layer_->getRanking().ranks.size(), 5u);
    EXPECT_EQ(layer_->rowTexts(3).score, "700");
    EXPECT_EQ(cells(), 6u);
}

TEST_F(RankingTest, AFailedFirstPageLeavesThePlayerAndTheInviteRows) {
    engine::UserDefault::getInstance()->setIntegerForKey(CNInfo::levelKey(0, 2, "Score"), 1234);
    // The page claims more to come, but with status 0 that must not be believed, so no "More" row
    // appears.
    page({}, true, 0);
    EXPECT_EQ(cells(), 2u);
    EXPECT_EQ(layer_->rowTexts(0).rank, "1");
    EXPECT_EQ(layer_->rowTexts(0).score, "1234");
    EXPECT_FALSE(layer_->getRanking().hasMore);
}

TEST_F(RankingTest, ASpinnerTurnsUntilTheFirstPageArrives) {
    LoopbackPorts::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    BKNetWrapper::setBaseURL(silent.base());
    // Coming on stage makes the layer ask for its first page, so the silent server's address has
    // to be set before this.
    engine::Director::getInstance()->getRunningScene()->addChild(layer_.get());
    driver_->runFrames(2);
    ASSERT_TRUE(layer_->getBusySpinner());
    EXPECT_TRUE(layer_->getBusySpinner()->getParent());
    page({}, false);
    // Even a page without friends ends the waiting.
    EXPECT_EQ(layer_->getBusySpinner(), nullptr);
    // The layer leaves the stage while the silent server, a local of this test, still exists.
    layer_->removeFromParentAndCleanup(true);
    BKNetWrapper::setBaseURL(VEXMOOR_SERVER_URL);
}

TEST_F(RankingTest, AFailedLaterPageKeepsWhatIsShown) {
    page({row(1, 900)}, true);
    page({}, false, 0);
    EXPECT_EQ(layer_->getRanking().ranks.size(), 2u);
    // The failed answer says there is no more, yet the old value stays, so the next page is still
    // on offer.
    EXPECT_TRUE(layer_->getRanking().hasMore);
}

// 2 has a picture of its own, while 9 and 0 both fall back to number 1.
TEST_F(RankingTest, UnknownCharactersUseTheFirstPicture) {
    EXPECT_EQ(GetPicture(2), "ranking/2.png");
    EXPECT_EQ(GetPicture(9), "ranking/1.png");
    EXPECT_EQ(GetPicture(0), "ranking/1.png");
}

}  // namespace
