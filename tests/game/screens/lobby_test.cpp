// The lobby: life display, stage pages and what its buttons open.
#include "ScreenTest.h"

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "CNInfo.h"
#include "CNLobbyScene.h"
#include "CNSelectStageLayer.h"
#include "dialogs/CNDlgLayer.h"
#include "BuildSettings.h"
#include "net/BKNetWrapper.h"
#include "platform/MXBridge.h"
#include "platform/MXNativeCallbacks.h"
#include "supports/BRUtility.h"

#include <chrono>
#include <thread>

namespace {

// Each test opens a lobby with open() and works on the layer it returns, while lobbyScene_ keeps
// the scene itself for the searches through its children. The lives are set in SetUp, before any
// lobby reads them.
class LobbyTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        // Ten is the full count, at which the lobby shows "Full" in place of a countdown.
        BKDataGame::shareGame()->lives = 10;
    }
    // Returns the scene's first child as the lobby layer, or null if it is of another type.
    // Calling it again replaces the former scene, so pointers from an earlier call must not be
    // used afterwards.
    CNLobbyScene* open() {
        engine::Scene* scene = CNLobbyScene::scene(0);
        engine::Director::getInstance()->replaceScene(scene);
        driver_->runFrames(2);
        lobbyScene_ = scene;
        return dynamic_cast<CNLobbyScene*>(scene->getChildren().front());
    }
    // Dialogs and selection layers sit two levels below the scene, so the children of each child
    // are searched.
    bool stageSelectionOpen() const {
        for (engine::Node* child : lobbyScene_->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (dynamic_cast<CNSelectStageLayer*>(inner)) return true;
            }
        }
        return false;
    }
    engine::Scene* lobbyScene_ = nullptr;
};

TEST_F(LobbyTest, FullLivesShowFullAndX10) {
    CNLobbyScene* lobby = open();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->getLivesLabel()->getString(), "X10");
    EXPECT_EQ(lobby->getCountdownLabel()->getString(), "Full");
    BKDataShare::shareData()->lifeReduce(1);
    // One frame more than a second at 60 frames a second, so that a display refreshed once a
    // second has caught up with the lost life.
    driver_->runFrames(61);
    EXPECT_EQ(lobby->getLivesLabel()->getString(), "X9");
    EXPECT_NE(lobby->getCountdownLabel()->getString(), "Full");
}

TEST_F(LobbyTest, ArrowsFollowThePageAndTheStageIndexPicksIt) {
    // Has to be stored before open(), because the lobby picks its first page from it. Stage index
    // 3 lies on page 1, which is the last one, as the disabled right arrow shows.
    CNInfo::setStageIndex(3);
    CNLobbyScene* lobby = open();
    EXPECT_EQ(lobby->getPageView()->getCurrentPage(), 1);
    EXPECT_TRUE(lobby->getLeftArrow()->isEnabled());
    EXPECT_FALSE(lobby->getRightArrow()->isEnabled());
    EXPECT_EQ(lobby->getIndicator()->getCurrentPage(), 1);
    lobby->clickLeft(nullptr);
    // No frame runs after the click: the arrows have to follow at once, not at the end of the
    // page's movement.
    EXPECT_FALSE(lobby->getLeftArrow()->isEnabled());
}

TEST_F(LobbyTest, AStageTapStoresTheStageAndOpensItsLevelsButASwipeDoesNot) {
    CNLobbyScene* lobby = open();
    engine::MenuItemImage* stage2 = lobby->getStageButton(1);
    ASSERT_TRUE(stage2);
    // The middle of the button in world coordinates, the space in which the driver's touches are
    // given.
    engine::Vec2 at = stage2->convertToWorldSpace(
        engine::Vec2(stage2->getContentSize().width / 2, stage2->getContentSize().height / 2));
    // The swipe starts 60 points right of the middle and moves 10 points left a frame, so after
    // six steps 60 - 60 = 0 it is lifted right on the button. Only the movement can tell it from a
    // tap.
    driver_->touchDown(at + engine::Vec2(60, 0));
    driver_->runFrame();
    for (int i = 1; i <= 6; ++i) {
        driver_->touchMove(at + engine::Vec2(60 - 10.0f * i, 0));
        driver_->runFrame();
    }
    driver_->touchUp(at);
    // Leaves time for the page to come to rest and for a wrongly opened selection to show up.
    driver_->runFrames(20);
    EXPECT_FALSE(stageSelectionOpen());

    driver_->tap(at);
    driver_->runFrames(20);
    EXPECT_TRUE(stageSelectionOpen());
    // Button 1 stores index 1. The default of -1 tells a value that was never stored from stage 0.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lastScene", -1), 1);
}

TEST_F(LobbyTest, PlaysTheLobbyTuneAndKeepsTheHeartPosition) {
    open();
    bool played = false;
    // The |= keeps an earlier match when later calls differ, and the search inside the path allows
    // for folders in front of the file name.
    for (const auto& call : silent()->calls())
        played |= call.op == "playMusic" && call.path.find("bg_home.mp3") != std::string::npos;
    EXPECT_TRUE(played);
    // The shop's heart flies from the life button's point (23, 22), wherever the button is.
    CNLobbyScene* lobby = dynamic_cast<CNLobbyScene*>(lobbyScene_->getChildren().front());
    ASSERT_TRUE(lobby && lobby->getLifeButton());
    const engine::Vec2 heart = lobby->getLifeButton()->convertToWorldSpace(engine::Vec2(23, 22));
    // The stored position is in world coordinates, so it is compared with the converted point and
    // not with (23, 22) itself.
    EXPECT_FLOAT_EQ(BKDataShare::shareData()->getHeartPosition().x, heart.x);
    EXPECT_FLOAT_EQ(BKDataShare::shareData()->getHeartPosition().y, heart.y);
    EXPECT_GT(heart.y, 250);  // in the top bar
}

TEST_F(LobbyTest, EveryButtonClicksOnce) {
    // Lambdas without captures turn into plain function pointers. The written return type makes
    // them all give a Node*, though the getters return different classes.
    const struct {
        const char* name;
        engine::Node* (*button)(CNLobbyScene*);
    } cases[] = {
        {"life", [](CNLobbyScene* l) -> engine::Node* { return l->getLifeButton(); }},
        {"shop", [](CNLobbyScene* l) -> engine::Node* { return l->getShopButton(); }},
        {"facebook", [](CNLobbyScene* l) -> engine::Node* { return l->getFacebookButton(); }},
        {"settings", [](CNLobbyScene* l) -> engine::Node* { return l->getSettingButton(); }},
        {"stage", [](CNLobbyScene* l) -> engine::Node* { return l->getStageButton(0); }},
        {"right arrow", [](CNLobbyScene* l) -> engine::Node* { return l->getRightArrow(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs opened by the previous case would lie over the new lobby and take its tap.
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        CNLobbyScene* lobby = open();
        // Cleared after opening, so that only sounds from the tap are counted.
        silent()->clear();
        tapNode(c.button(lobby), 3);
        EXPECT_EQ(effectCount("anniujihuo2.wav"), 1);
    }
}

TEST_F(LobbyTest, OnANarrowWindowTheTopBarShrinksWholeAndItsButtonsStillAnswer) {
    // 1024 x 768 is 426.7 design points wide: the bar laid out for 480 is drawn smaller.
    driver_ = std::make_unique<engine::HeadlessDriver>(1024, 768);
    CNLobbyScene* lobby = open();
    const float width = engine::Director::getInstance()->getWinSize().width;
    engine::Node* lifeButton = lobby->getCountdownLabel()->getParent();
    // The heart's button is the bar's first item, the settings button its last.
    engine::Node* settings = lifeButton->getParent()->getChildren().back();
    // The lower left corner of the first item and the upper right corner of the last span the
    // whole bar. Going through world coordinates includes the bar's own scale.
    const engine::Vec2 left = lifeButton->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size& f = settings->getContentSize();
    const engine::Vec2 right = settings->convertToWorldSpace(engine::Vec2(f.width, f.height));
    EXPECT_GE(left.x, 0);
    EXPECT_LE(right.x, width);
    EXPECT_LE(right.y, 320);
    // A tap on the heart's button opens the lives dialog.
    const engine::Size& l = lifeButton->getContentSize();
    // The touch goes to where the button is drawn after shrinking, so this fails if picture and
    // touch area part ways.
    driver_->tap(lifeButton->convertToWorldSpace(engine::Vec2(l.width / 2, l.height / 2)));
    driver_->runFrames(5);
    EXPECT_EQ(SHUI::SHDialogQueue::shareQueue()->getShownCount(), 1);
}

// Answers Facebook the way the platform does: on threads of its own.
class ThreadedFacebook : public MXBridge {
public:
    ~ThreadedFacebook() override {
        // A std::thread destroyed while still joinable ends the program, so all are joined first.
        for (auto& t : threads) t.join();
    }
    void loginFB() override {
        threads.emplace_back(
            [] { MXNativeCallbacks::fbLoginDidFinish("1001", "Ann", "http://pic", "x", "token", 12.5); });
    }
    void getFriendsFB() override {
        threads.emplace_back([] {
            // One friend has the flag set and the other has not; the bind request below has to
            // carry both.
            MXNativeCallbacks::fbGetFriendsDidFinish(
                {MXFBFriend(true, "11", ""), MXFBFriend(false, "22", "")});
        });
    }
    std::vector<std::thread> threads;
};

TEST_F(LobbyTest, FacebookConnectSendsTheFriendsAndAFailedBindOffersARetry) {
    // Nothing listens here, so the bind fails like a server that is down.
    BKNetWrapper::setBaseURL("http://127.0.0.1:9");
    auto bridge = std::make_unique<ThreadedFacebook>();
    MXBridge::install(bridge.get());
    CNLobbyScene* lobby = open();
    lobby->clickFaceBook(nullptr);
    auto errorShown = [&] {
        for (engine::Node* child : lobbyScene_->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (dynamic_cast<CNDlgLayer*>(inner)) return true;
            }
        }
        return false;
    };
    // The answers come from real threads and a real connection attempt, so the wait goes by the
    // clock and not by a number of frames. The 20 seconds only bound a failing run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!errorShown() && std::chrono::steady_clock::now() < deadline) {
        driver_->runFrame();
        // Gives the answering threads a chance to run between two frames.
        std::this_thread::yield();
    }
    EXPECT_TRUE(errorShown());
    ASSERT_TRUE(lobby->getFacebookConnect());
    // The ids go out as one bracketed list, in the order in which the platform named the friends.
    EXPECT_EQ(lobby->getFacebookConnect()->getBindRequest().fbuids, "[11,22]");
    EXPECT_EQ(lobby->getFacebookConnect()->getBindRequest().facebookuid, "1001");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("SANDBOX_FACEBOOK_NICK", ""), "Ann");
    // The flag stays off after a failed bind, so the friends do not count as sent.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(CNLobbyScene::kFriendListKey, false));
    MXBridge::install(nullptr);
    // Joins the threads, which is done after the bridge is taken out so that the game no longer
    // points to it.
    bridge.reset();
    BKNetWrapper::setBaseURL(VEXMOOR_SERVER_URL);
}

class ExitBridge : public MXBridge {
public:
    void showExitConfirmDlg() override { ++exitAsked; }
    int exitAsked = 0;
};

TEST_F(LobbyTest, TheBackKeyTakesABusyViewAwayFirstThenAsksToLeave) {
    ExitBridge bridge;
    MXBridge::install(&bridge);
    open();
    // A hidden view (held touches during an animation) is not the player's to dismiss.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        BRUtility::showActivity(true, "Please wait a moment...", shown);
        driver_->runFrame();
        bridge.exitAsked = 0;
        driver_->backKey();
        driver_->runFrame();
        EXPECT_EQ(lobbyScene_->getChildByTag(BRUtility::ACTIVITY_TAG) != nullptr, !shown);
        EXPECT_EQ(bridge.exitAsked, shown ? 0 : 1);
        // Takes away the hidden view that the key left in place, so the last press below meets
        // none.
        BRUtility::hideActivity();
    }
    driver_->backKey();
    driver_->runFrame();
    // The count was last set to 0 in the hidden round, which added one; this press adds the
    // second.
    EXPECT_EQ(bridge.exitAsked, 2);
    MXBridge::install(nullptr);
}

}  // namespace
