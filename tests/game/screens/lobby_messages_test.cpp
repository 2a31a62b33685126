// The lobby once Facebook is connected: the MESSAGE form of its button, friend life messages from
// the server lighting the badge and the blinking light, and what a lives exchange leaves behind.
#include "ServedScreenTest.h"

#include "BKDataGame.h"
#include "CNLobbyScene.h"
#include "dialogs/CNALivesDlg.h"
#include "dialogs/CNDlgLayer.h"
#include "dialogs/CNLiveCell.h"
#include "dialogs/CNLiveTableLayer.h"
#include "engine/widgets/TableView.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/NotificationCenter.h"

namespace {

const char* const kReceives = "/friend/givelife/list/v1.0";
const char* const kTwoFriends =
    R"({"RESULT":{"STATUS":1,"MSG":""},"FRIENDS":[{"UID":21,"NICKNAME":"Di","AID":1,"FACEBOOK_UID":555},)"
    R"({"UID":22,"NICKNAME":"Ed","AID":2,"FACEBOOK_UID":0}]})";
const char* const kNobody = R"({"RESULT":{"STATUS":1,"MSG":""},"FRIENDS":[]})";

class LobbyMessagesTest : public ServedScreenTest {
protected:
    void SetUp() override {
        ServedScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        BKDataGame::shareGame()->lives = 5;
        engine::UserDefault::getInstance()->setBoolForKey(CNLobbyScene::kFriendListKey, true);
    }
    void TearDown() override {
        BKDataShare::shareData()->clearLifeMessages();
        engine::NotificationCenter::getInstance()->removeAllObservers(&lifeEnds_);
        ServedScreenTest::TearDown();
    }
    CNLobbyScene* open() {
        engine::Scene* scene = CNLobbyScene::scene(0);
        engine::Director::getInstance()->replaceScene(scene);
        driver_->runFrames(2);
        return dynamic_cast<CNLobbyScene*>(scene->getChildren().front());
    }
    int lifeEnds_ = 0;
};

TEST_F(LobbyMessagesTest, TheConnectedButtonSaysMessageAndWaitsDisabled) {
    server_->answer(kReceives, kNobody);
    CNLobbyScene* lobby = open();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->getFacebookLabel()->getString(), "MESSAGE");
    engine::Texture2D* message = engine::TextureCache::getInstance()->addImage("gongyong/xinxi.png");
    ASSERT_TRUE(message);
    EXPECT_EQ(lobby->getFacebookIcon()->getTexture(), message);
    // The whole picture is shown, at its own size.
    EXPECT_EQ(lobby->getFacebookIcon()->getContentSize(), message->getContentSize());
    EXPECT_FALSE(lobby->getFacebookButton()->isEnabled());
    // A tap on the disabled button opens nothing.
    ASSERT_TRUE(runUntil([&] { return server_->hits(kReceives) > 0; }));
    tapNode(lobby->getFacebookButton(), 5);
    EXPECT_EQ(openDialog<CNALivesDlg>(), nullptr);
    EXPECT_FALSE(lobby->getBadge()->isVisible());
}

TEST_F(LobbyMessagesTest, FriendMessagesShowTheirCountAndALightBlinkingEveryHalfSecond) {
    server_->answer(kReceives, kTwoFriends);
    CNLobbyScene* lobby = open();
    ASSERT_TRUE(lobby);
    engine::Sprite* light = lobby->getMessageLight();
    ASSERT_TRUE(runUntil([&] { return light->isVisible(); }));
    EXPECT_TRUE(lobby->getBadge()->isVisible());
    EXPECT_EQ(lobby->getBadge()->getNumber(), 2);
    EXPECT_TRUE(lobby->getFacebookButton()->isEnabled());
    // The light turns over every 30 frames (0.5 s), no sooner and no later.
    std::vector<int> turns;
    bool shown = light->isVisible();
    for (int frame = 1; frame <= 121; ++frame) {
        driver_->runFrame();
        if (light->isVisible() != shown) turns.push_back(frame);
        shown = light->isVisible();
    }
    ASSERT_EQ(turns.size(), 4u);
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 30, 1) << i;
    EXPECT_LE(turns[0], 31);

    tapNode(lobby->getFacebookButton(), 20);
    CNALivesDlg* exchange = openDialog<CNALivesDlg>();
    ASSERT_TRUE(exchange);
    // A friend with a Facebook id shows the Graph picture; one without shows only the placeholder.
    engine::TableView* table = exchange->getFriendTable()->getTable();
    auto* di = dynamic_cast<CNLiveCell*>(table->cellAtIndex(0));
    auto* ed = dynamic_cast<CNLiveCell*>(table->cellAtIndex(1));
    ASSERT_TRUE(di && ed);
    EXPECT_EQ(di->getAvatar()->getRequestUrl(), "https://graph.facebook.com/555/picture");
    EXPECT_EQ(ed->getAvatar()->getRequestUrl(), "");
}

TEST_F(LobbyMessagesTest, AnExchangeEndsTheMessagesAndPollingStartsAgain) {
    server_->answer(kReceives, kTwoFriends);
    CNLobbyScene* lobby = open();
    ASSERT_TRUE(runUntil([&] { return lobby->getBadge()->isVisible(); }));
    engine::NotificationCenter::getInstance()->addObserver(
        &lifeEnds_, [this](engine::Ref*) { ++lifeEnds_; }, "NOTIFICATION_LIFEEND");
    tapNode(lobby->getFacebookButton(), 20);
    CNALivesDlg* exchange = openDialog<CNALivesDlg>();
    ASSERT_TRUE(exchange);
    // Nothing waits any more once the lives are taken.
    server_->answer(kReceives, kNobody);
    const int polls = server_->hits(kReceives);
    tapNode(exchange->getSendButton(), 2);
    ASSERT_TRUE(
        runUntil([&] { return server_->hits("/friend/givelife/accept/v1.0") == 1 && lifeEnds_ == 1; }));
    driver_->runFrames(2);
    EXPECT_FALSE(lobby->getBadge()->isVisible());
    EXPECT_FALSE(lobby->getMessageLight()->isVisible());
    EXPECT_FALSE(lobby->getFacebookButton()->isEnabled());
    // The light stays off.
    driver_->runFrames(40);
    EXPECT_FALSE(lobby->getMessageLight()->isVisible());
    // The polling stopped while the messages were shown and asks again now.
    ASSERT_TRUE(runUntil([&] { return server_->hits(kReceives) > polls; }));
}

}  // namespace
