// The ranking dialog against the stand-in server: it asks for page 0 of its level when it opens,
// and the friends' rows show their Facebook Graph pictures.
#include "ServedScreenTest.h"

#include "BKDataGame.h"
#include "dialogs/CNRankCell.h"
#include "dialogs/CNRankLayer.h"
#include "dialogs/CNRankScene.h"
#include "engine/widgets/TableView.h"

namespace {

using RankingOnlineTest = ServedScreenTest;

TEST_F(RankingOnlineTest, OpeningAsksForPageZeroAndFriendsGetTheirGraphPictures) {
    if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
    BKDataGame::shareGame()->uid = 7;
    const char* const path = "/ranking/level/friend/v1.0";
    CNRankScene* ranking = CNRankScene::create(1, 2, nullptr, nullptr);
    SHUI::SHDialogQueue::shareQueue()->insertDialog(ranking, 0);
    CNRankLayer* layer = ranking->getRankLayer();
    ASSERT_TRUE(runUntil([&] { return layer->getRanking().status == 1; }));
    driver_->runFrames(3);
    ASSERT_EQ(server_->hits(path), 1);
    GameServerFixture::Received asked;
    for (const auto& r : server_->received())
        if (r.path == path) asked = r;
    EXPECT_EQ(asked.form["page"], "0");
    EXPECT_EQ(asked.form["lv"], "2003");
    // Bo (900) and Cy (50) above the player, who has no score yet.
    auto* bo = dynamic_cast<CNRankCell*>(layer->getTable()->cellAtIndex(1));
    auto* cy = dynamic_cast<CNRankCell*>(layer->getTable()->cellAtIndex(2));
    auto* me = dynamic_cast<CNRankCell*>(layer->getTable()->cellAtIndex(0));
    ASSERT_TRUE(bo && cy && me);
    EXPECT_EQ(bo->getAvatar()->getRequestUrl(), "https://graph.facebook.com/1002/picture");
    EXPECT_EQ(cy->getAvatar()->getRequestUrl(), "https://graph.facebook.com/1001/picture");
    // Before connecting, the player has no picture address of its own.
    EXPECT_EQ(me->getAvatar()->getRequestUrl(), "");
}

}  // namespace
