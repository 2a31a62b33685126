// The loading scene: update offers, the forced update that never lets the player in, and the way
// to the lobby.
#include "CNNotificationNames.h"
#include "ScreenTest.h"

#include <algorithm>
#include <memory>

#include "BKDataRcvLogin.h"
#include "BuildSettings.h"
#include "LoopbackPorts.h"
#include "net/BKNetWrapper.h"
#include "CNLoadingScene.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXBridge.h"
#include "ui/SHDialogQueue.h"

namespace {

// Keeps what the game asks of the platform instead of doing it, so a test can compare the opened
// addresses in order and count the exit questions.
class OpenBridge : public MXBridge {
public:
    void openURL(const std::string& url) override { opened.push_back(url); }
    void showExitConfirmDlg() override { ++exitAsked; }
    std::vector<std::string> opened;
    int exitAsked = 0;
};

// SetUp puts a fresh loading scene on stage with a server that stays quiet, and a test then plays
// the server through answer(). What came of it is read back through shownDialog(), the name of the
// running scene and the recorded sound calls.
class LoadingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        // The scene's own login goes to a port that takes the connection and never answers, so
        // only the answers the test posts reach the scene.
        silentServer_ = std::make_unique<LoopbackPorts::SilentServer>();
        ASSERT_TRUE(silentServer_->ok());
        // Must come before the scene is made and run, since the scene logs in by itself and would
        // otherwise use the address set before.
        BKNetWrapper::setBaseURL(silentServer_->base());
        MXBridge::install(&bridge_);
        engine::Director::getInstance()->replaceScene(CNLoadingScene::scene());
        // This frame counts in the timing tests: they start with one frame already spent.
        driver_->runFrame();
    }
    void TearDown() override {
        // The bridge is a member of the fixture, so it is taken out here, before it is destroyed.
        // GoogleTest calls TearDown after a skipped SetUp too; the server pointer is then still
        // null, and reset() accepts that.
        MXBridge::install(nullptr);
        BKNetWrapper::setBaseURL(VEXMOOR_SERVER_URL);
        silentServer_.reset();
        ScreenTest::TearDown();
    }
    // Stands in for a successful login by posting the notification directly, with no network
    // involved. Two frames then run, enough for the scene to put up its dialog or to move on to
    // the lobby.
    void answer(bool needUp, bool forceUp) {
        // adopt() takes over the reference that new created, so the data lives until the end of
        // this method, past both frames.
        engine::RefPtr<BKDataRcvLogin> login = engine::RefPtr<BKDataRcvLogin>::adopt(new BKDataRcvLogin());
        login->status = 1;
        login->version.needUp = needUp;
        login->version.forceUp = forceUp;
        login->version.downloadUrl = "https://vexmoor.example/get";
        engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::LOGGED_IN,
                                                                    login.get());
        driver_->runFrames(2);
    }
    // The message dialog on screen, if any.
    CNDlgLayer* shownDialog() {
        // Looks exactly two levels down, at the children of the scene's children. The first match
        // wins, and null means no message is up.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            for (engine::Node* inner : child->getChildren()) {
                if (auto* dialog = dynamic_cast<CNDlgLayer*>(inner)) return dialog;
            }
        }
        return nullptr;
    }
    std::string runningScene() const { return engine::Director::getInstance()->getRunningScene()->getName(); }
    int preloads() const {
        int count = 0;
        // The comparison adds 1 for a preload and 0 for any other recorded sound call.
        for (const auto& call : silent()->calls()) count += call.op == "preloadEffect";
        return count;
    }
    OpenBridge bridge_;
    std::unique_ptr<LoopbackPorts::SilentServer> silentServer_;
};

TEST_F(LoadingTest, NoUpdatePreloadsTheEffectsOnceAndEntersTheLobby) {
    answer(false, false);
    EXPECT_EQ(runningScene(), "CNLobbyScene");
    // One call for each effect; a second round of preloading would make it 56.
    EXPECT_EQ(preloads(), 28);
}

TEST_F(LoadingTest, OptionalUpdateOkOpensTheAddressThenEntersTheLobby) {
    answer(true, false);
    CNDlgLayer* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    // Calls the button's handler directly, so no touch or button position plays a part here.
    dialog->clickOK(nullptr);
    driver_->runFrames(2);
    EXPECT_EQ(bridge_.opened, std::vector<std::string>{"https://vexmoor.example/get"});
    EXPECT_EQ(runningScene(), "CNLobbyScene");
}

TEST_F(LoadingTest, OptionalUpdateCancelEntersTheLobbyDirectly) {
    answer(true, false);
    ASSERT_TRUE(shownDialog());
    shownDialog()->clickCancel(nullptr);
    driver_->runFrames(2);
    EXPECT_TRUE(bridge_.opened.empty());
    EXPECT_EQ(runningScene(), "CNLobbyScene");
}

// Round 0 presses OK and round 1 Cancel. The dialog is looked up anew in each round, because a
// press may have replaced it, and the assertion shows that one is up again after OK.
TEST_F(LoadingTest, ForcedUpdateNeverLetsThePlayerIn) {
    answer(true, true);
    for (int round = 0; round < 2; ++round) {
        CNDlgLayer* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        if (round == 0)
            dialog->clickOK(nullptr);
        else
            dialog->clickCancel(nullptr);
        driver_->runFrames(2);
    }
    // Both buttons open the address when the update is forced, unlike Cancel on an optional one.
    EXPECT_EQ(bridge_.opened.size(), 2u);
    EXPECT_TRUE(shownDialog());
    EXPECT_EQ(runningScene(), "CNLoadingScene");
    // Preloading belongs to the way into the lobby, so a player held here has not caused any.
    EXPECT_EQ(preloads(), 0);
}

// At 60 frames a second, five seconds are 300 frames. SetUp's frame and these 297 make 298, still
// loading; 4 more make 302, just past the limit.
TEST_F(LoadingTest, ASilentServerHoldsTheLoadingPictureForFiveSecondsAtMost) {
    // One frame ran in SetUp.
    driver_->runFrames(297);
    EXPECT_EQ(runningScene(), "CNLoadingScene");
    driver_->runFrames(4);
    EXPECT_EQ(runningScene(), "CNLobbyScene");
    EXPECT_EQ(preloads(), 28);
}

// The lobby is reached by the time limit first, and only then does the answer arrive. The dialog
// has to appear over the lobby, and no answer may lead back to the loading scene.
TEST_F(LoadingTest, ALateAnswerOffersItsUpdateOverTheLobby) {
    struct Case {
        const char* what;
        bool needUp, forceUp;
        std::size_t opened;  // after OK
        bool dialogAfterOk;
    };
    // A forced update opens the address once like an optional one, but its dialog is still there
    // after OK.
    const Case cases[] = {
        {"no update", false, false, 0, false},
        {"optional", true, false, 1, false},
        {"forced", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge_.opened.clear();
        engine::Director::getInstance()->replaceScene(CNLoadingScene::scene());
        // Past the 300 frames of the limit, so the scene has given up waiting for its login.
        driver_->runFrames(302);
        ASSERT_EQ(runningScene(), "CNLobbyScene");
        answer(c.needUp, c.forceUp);
        CNDlgLayer* dialog = shownDialog();
        // A dialog is expected exactly when needUp is set, so the case without an update checks
        // that none appears.
        ASSERT_EQ(dialog != nullptr, c.needUp);
        if (dialog) {
            dialog->clickOK(nullptr);
            driver_->runFrames(2);
        }
        EXPECT_EQ(bridge_.opened.size(), c.opened);
        EXPECT_EQ(shownDialog() != nullptr, c.dialogAfterOk);
        EXPECT_EQ(runningScene(), "CNLobbyScene");
        // A second answer (a later login) offers nothing more.
        if (!c.dialogAfterOk) {
            // Asks with needUp set on purpose: an answer without an update would show no dialog in
            // any case and prove nothing. The forced case is left out because its first dialog is
            // still up.
            answer(true, false);
            EXPECT_FALSE(shownDialog());
        }
        // The forced dialog does not close by itself, so the queue is emptied before anything else
        // runs.
        SHUI::SHDialogQueue::shareQueue()->clearQueue();
    }
}

TEST_F(LoadingTest, BackKeyAsksToLeave) {
    driver_->backKey();
    driver_->runFrame();
    EXPECT_EQ(bridge_.exitAsked, 1);
    EXPECT_EQ(runningScene(), "CNLoadingScene");
}

TEST_F(LoadingTest, TheLoadingPictureFadesOutAndInOverOnePointTwoSecondsEach) {
    CNLoadingScene* layer = nullptr;
    // The layer is found by its type among the scene's children; the assertion below stops the
    // test if it or its picture is absent.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* loading = dynamic_cast<CNLoadingScene*>(child)) layer = loading;
    ASSERT_TRUE(layer && layer->getLoadingSprite());
    // Kept: the loading ends within the 300 frames and the scene with its picture goes away.
    engine::RefPtr<engine::Sprite> picture(layer->getLoadingSprite());
    // Frame by frame from the first: the darkest at 1.2 s, full again at 2.4 s, and so on.
    std::vector<int> opacity = {picture->getOpacity()};
    // Index n of the list is the opacity after n more frames, with index 0 taken before the first.
    // A time in seconds times 60 is therefore the index to look at.
    for (int frame = 1; frame <= 300; ++frame) {
        driver_->runFrame();
        opacity.push_back(picture->getOpacity());
    }
    // The range leaves out its end, and of several equal values the first index is returned.
    auto darkest = [&](int from, int to) {
        return static_cast<int>(std::min_element(opacity.begin() + from, opacity.begin() + to) -
                                opacity.begin());
    };
    auto brightest = [&](int from, int to) {
        return static_cast<int>(std::max_element(opacity.begin() + from, opacity.begin() + to) -
                                opacity.begin());
    };
    // Each window holds one turning point only: 1.2 s is frame 72, 2.4 s frame 144 and 3.6 s frame
    // 216. The margin of 2 allows for the frame already run in SetUp.
    EXPECT_NEAR(darkest(0, 110), 72, 2);
    EXPECT_LE(opacity[darkest(0, 110)], 5);
    // Frame 36 is half of 72, so about half of 255 is left. The opacity moves by some 3.5 a frame,
    // which makes the margin of 12 about three frames.
    EXPECT_NEAR(opacity[36], 128, 12);  // half way out
    EXPECT_NEAR(brightest(100, 180), 144, 2);
    EXPECT_GE(opacity[brightest(100, 180)], 250);
    EXPECT_NEAR(darkest(180, 250), 216, 2);
}

}  // namespace
