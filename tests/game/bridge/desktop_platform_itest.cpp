// The desktop platform with the real game around it: the exit confirmation as the game's own
// dialog, and the launch's come-back reminder in the event trace.
#include <filesystem>

#include "DesktopBridgeFixture.h"
#include "GameApp.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "platform/MXSharers.h"
#include "platform/desktop/MXDesktopPlatform.h"
#include "ui/SHDialogQueue.h"

namespace {

class DesktopPlatformTest : public DesktopBridgeFixture {
protected:
    void SetUp() override {
        DesktopBridgeFixture::SetUp();
        if (!std::filesystem::exists(std::string(VEXMOOR_RESOURCES) + "/iphone/gongyong/getmore.png"))
            GTEST_SKIP() << "the generated resources are missing";
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(VEXMOOR_RESOURCES);
        files->setResourceDirectory("iphone");
        files->setWritablePath(dir_ + "/");
        engine::UserDefault::getInstance()->resetForTests();
    }
    void TearDown() override {
        GameApp::destroyForTests();
        MXDesktopPlatform::uninstall();
        SHUI::SHDialogQueue::shareQueue()->clearQueue();
        DesktopBridgeFixture::TearDown();
        engine::UserDefault::getInstance()->resetForTests();
        engine::FileUtils::getInstance()->reset();
    }
    engine::HeadlessDriver driver_;
};

TEST_F(DesktopPlatformTest, TheExitConfirmationAsksOnceAndOKEndsTheRun) {
    MXDesktopBridge& bridge = start("");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    driver_.runFrame();

    MXSharers::showExitConfirmDlg();
    MXSharers::showExitConfirmDlg();
    driver_.runFrame();
    EXPECT_EQ(bridge.exitConfirmRequests(), 2);
    ASSERT_TRUE(bridge.exitDialog().isOpen());
    EXPECT_EQ(SHUI::SHDialogQueue::shareQueue()->getShownCount(), 1);

    // Cancel keeps the game running; the next request asks again.
    bridge.exitDialog().dialog()->clickCancel(nullptr);
    EXPECT_FALSE(bridge.exitDialog().isOpen());
    EXPECT_FALSE(left_);
    MXSharers::showExitConfirmDlg();
    ASSERT_TRUE(bridge.exitDialog().isOpen());
    bridge.exitDialog().dialog()->clickOK(nullptr);
    EXPECT_TRUE(left_);

    std::vector<std::string> events = platformEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_NE(events[0].find("\"method\":\"showExitConfirmDlg\""), std::string::npos);
    EXPECT_NE(events[2].find("\"method\":\"exitConfirmed\",\"arguments\":[false]"), std::string::npos);
    EXPECT_NE(events[4].find("\"method\":\"exitConfirmed\",\"arguments\":[true]"), std::string::npos);
}

TEST_F(DesktopPlatformTest, TheLaunchSchedulesTheComeBackReminderThroughTheDesktop) {
    MXDesktopPlatform::Options options;
    options.headless = true;
    options.dataDir = dir_;
    std::string error;
    ASSERT_TRUE(MXDesktopPlatform::install(options, &error)) << error;
    GameApp::nativeInit(480, 320);
    driver_.runFrame();
    ASSERT_FALSE(MXDesktopPlatform::installed()->localNotifications().empty());
    EXPECT_EQ(MXDesktopPlatform::installed()->localNotifications()[0].id, 1);
    bool traced = false;
    for (const std::string& line : platformEvents()) {
        traced = traced ||
                 (line.find("\"method\":\"setLocalNotification\",\"arguments\":[1,") != std::string::npos &&
                  line.find(",604800]") != std::string::npos);
    }
    EXPECT_TRUE(traced) << traceText_.str();
}

}  // namespace
