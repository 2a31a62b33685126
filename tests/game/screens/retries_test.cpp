// OK on an error dialog tries again: the lobby's Facebook connection, the no-more-lives request,
// the ranking's invitation and the lives exchange, each failing once against the stand-in server
// or the platform and asked again by a tap on OK.
#include "ServedScreenTest.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "BKDataGame.h"
#include "CNLobbyScene.h"
#include "dialogs/BRLoadMoreCell.h"
#include "dialogs/CNALivesDlg.h"
#include "dialogs/CNDlgLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "dialogs/CNRankLayer.h"
#include "dialogs/CNRankScene.h"
#include "engine/widgets/TableView.h"
#include "platform/MXBridge.h"
#include "platform/MXNativeCallbacks.h"

namespace {

// What the server says when it cannot do what was asked.
const char* const kRefused = R"({"RESULT":{"STATUS":0,"MSG":"busy"}})";

// Answers Facebook as the platform does, on threads of its own, and counts what it was asked.
class CountingFacebook : public MXBridge {
public:
    // Destroying a std::thread that is still joinable ends the program, so the threads are joined
    // here even if TearDown has already done it. A second join finds an empty list.
    ~CountingFacebook() override { join(); }
    bool isSessionOpenFB() override { return sessionOpen; }
    void loginFB() override {
        // Counted before the thread starts, so a test can read the new number right after the tap
        // without waiting for the answer.
        ++logins;
        later([] { MXNativeCallbacks::fbLoginDidFinish("1001", "Ann", "", "", "token", 12.5); });
    }
    void getFriendsFB() override {
        later([] { MXNativeCallbacks::fbGetFriendsDidFinish({MXFBFriend(true, "11", "")}); });
    }
    void sendRequestFB(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) override {
        ++requests;
        // Chosen on the caller's thread at the time of the request. Failed requests are counted as
        // well, since the counter has already gone up.
        if (requestFails) {
            later([] { MXNativeCallbacks::fbSendRequstDidFailed("no network"); });
        } else {
            later([] { MXNativeCallbacks::fbSendRequstDidFinish("[11]"); });
        }
    }
    // Holds the mutex while it waits, so an answer must not call later() from its own thread: it
    // would wait for the mutex while this waits for it.
    void join() {
        std::lock_guard<std::mutex> guard(mutex);
        for (auto& t : threads) t.join();
        threads.clear();
    }
    // Plain switches that a test sets before it opens its dialog.
    bool sessionOpen = false;
    bool requestFails = false;
    std::atomic<int> logins{0};
    std::atomic<int> requests{0};

private:
    void later(std::function<void()> answer) {
        // Keeps the list from growing while join() walks through it.
        std::lock_guard<std::mutex> guard(mutex);
        threads.emplace_back(std::move(answer));
    }
    std::mutex mutex;
    std::vector<std::thread> threads;
};

class RetriesTest : public ServedScreenTest {
protected:
    void SetUp() override {
        ServedScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        MXBridge::install(&bridge_);
        BKDataGame::shareGame()->lives = 0;
    }
    // The answers are joined first, so none is still running when the bridge is taken out and the
    // base fixture shuts down. This also runs after a skipped SetUp, where there is nothing to
    // join.
    void TearDown() override {
        bridge_.join();
        MXBridge::install(nullptr);
        BKDataShare::shareData()->clearLifeMessages();
        ServedScreenTest::TearDown();
    }
    // The error dialog with this text, once it is up.
    CNDlgLayer* waitForError(const std::string& text) {
        CNDlgLayer* found = nullptr;
        // Answers arrive from other threads, so frames are run until the text shows up or runUntil
        // gives up. If several dialogs carry the text, the last one found is returned.
        runUntil([&] {
            for (CNDlgLayer* dialog : openDialogs<CNDlgLayer>())
                if (dialog->getTextLabel()->getString() == text) found = dialog;
            return found != nullptr;
        });
        // On a timeout the open dialogs and the requested paths are reported, which tells how far
        // the flow got. ADD_FAILURE does not stop the test, so callers assert on the null result.
        if (!found) {
            for (CNDlgLayer* dialog : openDialogs<CNDlgLayer>())
                ADD_FAILURE() << "open: " << dialog->getTextLabel()->getString();
            for (const std::string& path : server_->paths()) ADD_FAILURE() << "asked: " << path;
        }
        return found;
    }
    CountingFacebook bridge_;
};

TEST_F(RetriesTest, TheLobbyConnectsAgain) {
    // The login itself succeeds; it is the binding on the server that is refused.
    server_->answer("/friend/bind/facebook/v1.0", kRefused);
    engine::Scene* scene = CNLobbyScene::scene(0);
    engine::Director::getInstance()->replaceScene(scene);
    driver_->runFrames(2);
    auto* lobby = dynamic_cast<CNLobbyScene*>(scene->getChildren().front());
    ASSERT_TRUE(lobby);
    tapNode(lobby->getFacebookButton());
    const std::string text = "Error occurs while facebook's authorization, please retry.";
    CNDlgLayer* error = waitForError(text);
    ASSERT_TRUE(error);
    EXPECT_EQ(bridge_.logins, 1);
    tapNode(error->getOKButton());
    // Read straight after the tap, so the OK button has to start the second login at once.
    EXPECT_EQ(bridge_.logins, 2);
    // A second hit shows that the retry went through login and on to the server again.
    ASSERT_TRUE(runUntil([&] { return server_->hits("/friend/bind/facebook/v1.0") == 2; }));
    // The refusal still stands, so the second attempt must end in the same error.
    EXPECT_TRUE(waitForError(text));
}

TEST_F(RetriesTest, TheNoMoreLivesRequestIsSentAgain) {
    // The open session and the stored friend list key are set up front, so that OnConnect gets as
    // far as sending the request.
    bridge_.sessionOpen = true;
    engine::UserDefault::getInstance()->setBoolForKey(CNFacebookConnect::kFriendListKey, true);
    // Facebook accepts the request with "[11]" and the server then refuses it, so the error comes
    // from the second half of the flow.
    server_->answer("/friend/asklife/v1.0", kRefused);
    CNNoMoreLivesDlg* dialog = CNNoMoreLivesDlg::create();
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
    driver_->runFrames(20);
    dialog->OnConnect(nullptr);
    CNDlgLayer* error = waitForError("Send request failed, please retry.");
    ASSERT_TRUE(error);
    EXPECT_EQ(server_->hits("/friend/asklife/v1.0"), 1);
    tapNode(error->getOKButton());
    // OK repeats the request to Facebook too, and not just the call to the server.
    EXPECT_EQ(bridge_.requests, 2);
    ASSERT_TRUE(runUntil([&] { return server_->hits("/friend/asklife/v1.0") == 2; }));
}

TEST_F(RetriesTest, TheRankingInvitesAgain) {
    bridge_.sessionOpen = true;
    // Here it is the platform that fails, unlike in the test above, so the retry is counted on
    // bridge_ alone.
    bridge_.requestFails = true;
    engine::UserDefault::getInstance()->setBoolForKey(CNFacebookConnect::kFriendListKey, true);
    server_->answer("/ranking/level/friend/v1.0", kRefused);
    CNRankScene* ranking = CNRankScene::create(0, 2, nullptr, nullptr);
    SHUI::SHDialogQueue::shareQueue()->insertDialog(ranking, 0);
    CNRankLayer* layer = ranking->getRankLayer();
    // The hit only says that the question arrived; the five frames after it give the refusal time
    // to reach the table.
    ASSERT_TRUE(runUntil([&] { return server_->hits("/ranking/level/friend/v1.0") == 1; }));
    driver_->runFrames(5);
    // Without a page: the player's row and the invitation.
    auto* invite = dynamic_cast<BRLoadMoreCell*>(layer->getTable()->cellAtIndex(1));
    ASSERT_TRUE(invite);
    tapNode(invite, 2);
    EXPECT_EQ(bridge_.requests, 1);
    CNDlgLayer* error = waitForError("Send request failed, please retry.");
    ASSERT_TRUE(error);
    tapNode(error->getOKButton());
    EXPECT_EQ(bridge_.requests, 2);
}

TEST_F(RetriesTest, TheLivesExchangeAcceptsAgain) {
    // One friend has sent a life and nobody asks for one. The messages are stored before the
    // dialog that lists them is created.
    BKDataRcvLifeAsk receives, requests;
    BKDataLifeMessage friendRow;
    friendRow.uid = 12;
    friendRow.nick = "Ann";
    receives.friends = {friendRow};
    BKDataShare::shareData()->setLifeMessagesForTests(receives, requests);
    server_->answer("/friend/givelife/accept/v1.0", kRefused);
    CNALivesDlg* exchange = CNALivesDlg::create();
    SHUI::SHDialogQueue::shareQueue()->insertDialog(exchange, 0);
    driver_->runFrames(20);
    tapNode(exchange->getSendButton());
    CNDlgLayer* error = waitForError("Get life failed");
    ASSERT_TRUE(error);
    // The answer is swapped before OK is tapped, so the second attempt succeeds. The hit counter
    // goes on from 1 to 2 across the swap.
    server_->answer("/friend/givelife/accept/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""},"SUCCESS":1})");
    tapNode(error->getOKButton());
    ASSERT_TRUE(runUntil([&] { return server_->hits("/friend/givelife/accept/v1.0") == 2; }));
    // One friend in the list gives one life, hence the number in the text.
    EXPECT_TRUE(waitForError("You have got 1 lives"));
}

}  // namespace
