// The no-more-lives dialog: its two forms, the WeChat share and the Facebook request.
#include "ScreenTest.h"

#include <chrono>
#include <thread>

#include "BKDataGame.h"
#include "dialogs/CNDlgLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "engine/runtime/Device.h"
#include "platform/MXBridge.h"
#include "platform/MXNativeCallbacks.h"
#include "ui/SHActivityView.h"

namespace {

// Plays the platform for both networks. It records what was asked and answers from a thread of its
// own, so the answer reaches the game from outside the main loop, and a test has to call settle()
// before it looks at the result.
class SocialBridge : public MXBridge {
public:
    ~SocialBridge() override {
        for (auto& t : threads) t.join();
    }
    bool isInstalledWX() override { return wechat; }
    bool isTimeLineSupportedWX() override { return wechat; }
    bool isSessionOpenFB() override { return true; }
    void shareAppLinkWX(const std::string*, const std::string*, const std::string*, int,
                        const std::string*) override {
        ++shares;
        threads.emplace_back([] { MXNativeCallbacks::weixinShareAppLinkDidFinished(0, ""); });
    }
    void sendRequestFB(const std::string&, const std::string&, const std::string&, const std::string& message,
                       const std::string&) override {
        requestMessage = message;
        // The recipients are read on the new thread. A test may change them only before OnConnect
        // or after settle() has joined that thread.
        threads.emplace_back([this] { MXNativeCallbacks::fbSendRequstDidFinish(recipients); });
    }
    bool wechat = false;
    int shares = 0;
    std::string recipients = "[]";
    std::string requestMessage;
    std::vector<std::thread> threads;
};

// Every test starts with no lives and with WeChat absent, and changes what it needs before opening
// the dialog. The bridge is a member, so one set of threads and counters serves the whole test.
class NoMoreLivesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        MXBridge::install(&bridge_);
        BKDataGame::shareGame()->lives = 0;
    }
    void TearDown() override {
        MXBridge::install(nullptr);
        // Joined after the bridge is taken out and before the base class clears up, so no answer
        // can arrive during that. The list is then emptied because a thread can be joined only
        // once, and the bridge's destructor goes through it again.
        for (auto& t : bridge_.threads) t.join();
        bridge_.threads.clear();
        engine::Device::setCurrentLanguage("");
        ScreenTest::TearDown();
    }
    // Goes through the dialog queue as in the game; the 20 frames let the dialog come up before a
    // test uses it.
    CNNoMoreLivesDlg* open() {
        CNNoMoreLivesDlg* dialog = CNNoMoreLivesDlg::create();
        SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
        driver_->runFrames(20);
        return dialog;
    }
    // Runs frames until the platform threads have answered and their work reached the main loop.
    void settle() {
        // The order matters: after the joins every answer has been handed over, and the frames
        // then carry it out on the main loop. Run the other way round, a late answer could be
        // missed.
        for (auto& t : bridge_.threads) t.join();
        bridge_.threads.clear();
        driver_->runFrames(5);
    }
    // Collects the texts of all message dialogs on stage, so a test can also show that there is
    // exactly one, or none.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (engine::Node* child : scene_->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (auto* dialog = dynamic_cast<CNDlgLayer*>(inner))
                    texts.push_back(dialog->getTextLabel()->getString());
            }
        }
        return texts;
    }
    SocialBridge bridge_;
};

TEST_F(NoMoreLivesTest, WithoutLivesItCountsDownAndWithLivesItOffersMore) {
    CNNoMoreLivesDlg* none = open();
    EXPECT_TRUE(none->getNextLifeLabel()->isVisible());
    EXPECT_EQ(none->getTitleLabel()->getString(), "-NO MORE LIVES-");
    BKDataGame::shareGame()->lives = 3;
    // The dialog stays open while the lives change. A little over a second later it must have
    // switched its form by itself.
    driver_->runFrames(61);
    EXPECT_FALSE(none->getNextLifeLabel()->isVisible());
    EXPECT_EQ(none->getTitleLabel()->getString(), "-GET MORE LIVES-");
}

// Three dialogs are opened in turn: WeChat without Chinese, both together, and Chinese without
// WeChat. Only the second may use the WeChat form.
TEST_F(NoMoreLivesTest, WechatModeNeedsChineseAndWechat) {
    bridge_.wechat = true;
    EXPECT_FALSE(open()->isWechatMode());
    engine::Device::setCurrentLanguage("zh");
    EXPECT_TRUE(open()->isWechatMode());
    bridge_.wechat = false;
    EXPECT_FALSE(open()->isWechatMode());
}

// The player is told of the share as usual, but 10 lives must not become 11.
TEST_F(NoMoreLivesTest, AShareAtFullLivesAddsNone) {
    bridge_.wechat = true;
    engine::Device::setCurrentLanguage("zh");
    BKDataGame::shareGame()->lives = 10;
    CNNoMoreLivesDlg* dialog = open();
    dialog->OnConnect(nullptr);
    settle();
    EXPECT_EQ(bridge_.shares, 1);
    EXPECT_EQ(BKDataGame::shareGame()->lives, 10u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Request has been sent"});
}

TEST_F(NoMoreLivesTest, AShareBelowFullAddsALife) {
    bridge_.wechat = true;
    engine::Device::setCurrentLanguage("zh");
    BKDataGame::shareGame()->lives = 2;
    open()->OnConnect(nullptr);
    settle();
    EXPECT_EQ(BKDataGame::shareGame()->lives, 3u);
}

TEST_F(NoMoreLivesTest, ARequestWithNobodyChosenSendsNothing) {
    // With this flag set and the bridge reporting an open session, OnConnect gets to the request
    // without a login.
    engine::UserDefault::getInstance()->setBoolForKey(CNFacebookConnect::kFriendListKey, true);
    CNNoMoreLivesDlg* dialog = open();
    dialog->OnConnect(nullptr);
    settle();
    EXPECT_EQ(bridge_.requestMessage, "I'm out of lives, could you please send me one?");
    // The answer is the text of a list, so nobody chosen is "[]" and not an empty string.
    EXPECT_EQ(dialog->getRecipients(), "[]");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(dialog->getParent());
    // Nothing was asked of the server: no busy view went up for it.
    EXPECT_TRUE(openDialogs<SHActivityView>().empty());

    // Somebody chosen: the request goes out, behind the busy view.
    bridge_.recipients = "[11]";
    dialog->OnConnect(nullptr);
    settle();
    EXPECT_EQ(dialog->getRecipients(), "[11]");
    EXPECT_EQ(openDialogs<SHActivityView>().size(), 1u);
}

}  // namespace
