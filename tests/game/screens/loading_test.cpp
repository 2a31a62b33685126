// The loading scene: update offers, the forced update that never lets the player in, and the way
// to the lobby.
#include "ScreenTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BKDataRcvLogin.h"
#include "BuildSettings.h"
#include "net/BKNetWrapper.h"
#include "CNLoadingScene.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXBridge.h"

namespace {

class OpenBridge : public MXBridge {
public:
    void openURL(const std::string& url) override { opened.push_back(url); }
    void showExitConfirmDlg() override { ++exitAsked; }
    std::vector<std::string> opened;
    int exitAsked = 0;
};

class LoadingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!haveResources()) GTEST_SKIP() << "generated pictures missing";
        // The scene's own login goes to a port that takes the connection and never answers, so
        // only the answers the test posts reach the scene.
        silentServer_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(silentServer_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(silentServer_, 8), 0);
        ASSERT_EQ(getsockname(silentServer_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        BKNetWrapper::setBaseURL("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
        MXBridge::install(&bridge_);
        engine::Director::getInstance()->replaceScene(CNLoadingScene::scene());
        driver_->runFrame();
    }
    void TearDown() override {
        MXBridge::install(nullptr);
        BKNetWrapper::setBaseURL(VEXMOOR_SERVER_URL);
        if (silentServer_ >= 0) close(silentServer_);
        ScreenTest::TearDown();
    }
    void answer(bool needUp, bool forceUp) {
        engine::RefPtr<BKDataRcvLogin> login = engine::RefPtr<BKDataRcvLogin>::adopt(new BKDataRcvLogin());
        login->status = 1;
        login->version.needUp = needUp;
        login->version.forceUp = forceUp;
        login->version.downloadUrl = "https://vexmoor.example/get";
        engine::NotificationCenter::getInstance()->postNotification(CNLoadingScene::kLoggedIn, login.get());
        driver_->runFrames(2);
    }
    // The message dialog on screen, if any.
    CNDlgLayer* shownDialog() {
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
        for (const auto& call : silent()->calls()) count += call.op == "preloadEffect";
        return count;
    }
    OpenBridge bridge_;
    int silentServer_ = -1;
};

TEST_F(LoadingTest, NoUpdatePreloadsTheEffectsOnceAndEntersTheLobby) {
    answer(false, false);
    EXPECT_EQ(runningScene(), "CNLobbyScene");
    EXPECT_EQ(preloads(), 28);
}

TEST_F(LoadingTest, OptionalUpdateOkOpensTheAddressThenEntersTheLobby) {
    answer(true, false);
    CNDlgLayer* dialog = shownDialog();
    ASSERT_TRUE(dialog);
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

TEST_F(LoadingTest, ForcedUpdateNeverLetsThePlayerIn) {
    answer(true, true);
    for (int round = 0; round < 2; ++round) {
        CNDlgLayer* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        if (round == 0) dialog->clickOK(nullptr); else dialog->clickCancel(nullptr);
        driver_->runFrames(2);
    }
    EXPECT_EQ(bridge_.opened.size(), 2u);
    EXPECT_TRUE(shownDialog());
    EXPECT_EQ(runningScene(), "CNLoadingScene");
    EXPECT_EQ(preloads(), 0);
}

TEST_F(LoadingTest, BackKeyAsksToLeave) {
    driver_->backKey();
    driver_->runFrame();
    EXPECT_EQ(bridge_.exitAsked, 1);
    EXPECT_EQ(runningScene(), "CNLoadingScene");
}

}  // namespace
