// The desktop backend: the simulated Facebook and WeChat provider answering from its own thread,
// device facts, local notifications, push messages, the opener and the event trace.
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "BKLocalNotification.h"
#include "BuildSettings.h"
#include "DesktopBridgeFixture.h"
#include "engine/core/Clock.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXApplication.h"
#include "platform/MXLocalNotificationForwarder.h"
#include "platform/MXMessageDictionary.h"
#include "platform/MXSharers.h"

namespace {

const char* const kAlice = R"({
  "facebook": {
    "user": {"id": "100001", "name": "Alice", "picture": "https://pics.example/alice.png",
             "token": "secret-token-alice", "expiration": 1924992000},
    "friends": [{"uid": "100002", "bInstalled": true, "devices": "desktop"}, {"uid": "", "bInstalled": false}],
    "requestRecipients": ["100002"]
  },
  "wechat": {"installed": true, "timeline": true, "share": {"code": -2, "message": ""}},
  "push": {"token": "push-token-1", "messages": [{"content": "Bob sent you a life"},
                                                  {"content": "Come back", "key": "reminder"}]}
})";

// A screen as the game writes them: it stores what a callback brings, goes on with the next step
// from inside the callback, and hands everything visible to the main loop.
class ConnectingScreen : public MXFacebookDelegate, public MXWeixinDelegate {
public:
    void fbLoginDidFinish(const std::string& uid, const std::string& name, const std::string&,
                          const std::string&, const std::string& token, double expiration) override {
        note("login " + uid + " " + name + " " + token + " " +
             std::to_string(static_cast<long long>(expiration)));
        MXFacebook::getFriends(this);
    }
    void fbLoginDidFailed(const std::string& error) override { note("loginFailed " + error); }
    void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) override {
        std::string ids = "[";
        for (std::size_t i = 0; i < friends.size(); ++i) ids += (i ? "," : "") + friends[i].uid;
        note("friends " + ids + "]");
        engine::Director::getInstance()->runOnMainThread(
            [this] { mainThreadWork = std::this_thread::get_id(); });
    }
    void fbGetFriendsDidFailed(const std::string& error) override { note("friendsFailed " + error); }
    void fbSendRequstDidFinish(const std::string& recipients) override { note("request " + recipients); }
    void fbSendRequstDidFailed(const std::string& error) override { note("requestFailed " + error); }
    void shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) override {
        note("share " + std::to_string(code) + " " + message);
    }

    void note(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex);
        heard.push_back(line);
        threads.push_back(std::this_thread::get_id());
    }

    std::mutex mutex;
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    std::thread::id mainThreadWork;
};

using DesktopBridgeTest = DesktopBridgeFixture;

TEST_F(DesktopBridgeTest, LoginFriendsAndRequestArriveFromTheWorkerAndTheScreenMovesToTheMainLoop) {
    MXDesktopBridge& bridge = start(kAlice);
    ConnectingScreen screen;
    EXPECT_FALSE(MXFacebook::isSessionOpen());
    MXFacebook::login(&screen);
    bridge.waitUntilIdle();
    EXPECT_TRUE(MXFacebook::isSessionOpen());
    MXFacebook::sendRequest("", "", "", "I'm out of lives, could you please send me one?", "", &screen);
    bridge.waitUntilIdle();

    EXPECT_EQ(screen.heard, (std::vector<std::string>{"login 100001 Alice secret-token-alice 1924992000",
                                                      "friends [100002,]", "request [100002]"}));
    for (std::thread::id id : screen.threads) {
        EXPECT_EQ(id, bridge.callbackThread());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    // The visible reaction waits for the next frame, on the main thread.
    EXPECT_EQ(screen.mainThreadWork, std::thread::id());
    engine::Director::getInstance()->mainLoop();
    EXPECT_EQ(screen.mainThreadWork, std::this_thread::get_id());

    std::vector<std::string> events = platformEvents();
    ASSERT_GE(events.size(), 6u);
    EXPECT_NE(events[0].find("\"method\":\"loginFB\""), std::string::npos);
    EXPECT_NE(events[1].find("\"arguments\":[\"100001\",\"Alice\"]"), std::string::npos);
    // The access token is a secret.
    EXPECT_EQ(traceText_.str().find("secret-token-alice"), std::string::npos);
}

TEST_F(DesktopBridgeTest, WithoutAProfileFacebookFailsAndWeChatIsMissing) {
    MXDesktopBridge& bridge = start("");
    ConnectingScreen screen;
    MXFacebook::login(&screen);
    MXFacebook::getFriends(&screen);
    MXFacebook::sendRequest("", "", "", "hi", "", &screen);
    MXWeixin::shareAppLink(&screen, nullptr, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    bridge.waitUntilIdle();
    ASSERT_EQ(screen.heard.size(), 4u);
    EXPECT_EQ(screen.heard[0].rfind("loginFailed ", 0), 0u);
    EXPECT_EQ(screen.heard[1].rfind("friendsFailed ", 0), 0u);
    EXPECT_EQ(screen.heard[2].rfind("requestFailed ", 0), 0u);
    EXPECT_EQ(screen.heard[3], "share -5 WeChat is not installed");
    EXPECT_FALSE(MXFacebook::isSessionOpen());
    EXPECT_FALSE(MXWeixin::isInstalled());
    EXPECT_FALSE(MXWeixin::isTimeLineSupported());
}

TEST_F(DesktopBridgeTest, ProfileFailuresAndWeChatAnswers) {
    struct Case {
        const char* profile;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {R"({"facebook": {"fail": {"login": "x"}}})",
         {"loginFailed the social profile has no Facebook account"}},
        {R"({"facebook": {"user": {"id": "7"}, "fail": {"login": "cancelled by the player"}}})",
         {"loginFailed cancelled by the player"}},
        {R"({"facebook": {"user": {"id": "7", "name": "Bo"}, "fail": {"friends": "no network"}}})",
         {"login 7 Bo  0", "friendsFailed no network"}},
        {R"({"facebook": {"user": {"id": "7", "name": "Bo"}}})", {"login 7 Bo  0", "friends []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        MXDesktopBridge& bridge = start(c.profile);
        ConnectingScreen screen;
        MXFacebook::login(&screen);
        bridge.waitUntilIdle();
        EXPECT_EQ(screen.heard, c.heard);
        MXFacebook::clearDelegate(&screen);
    }

    MXDesktopBridge& bridge = start(kAlice);
    EXPECT_TRUE(MXWeixin::isInstalled());
    EXPECT_TRUE(MXWeixin::isTimeLineSupported());
    ConnectingScreen screen;
    std::string title = "Vexmoor";
    MXWeixin::shareAppLink(&screen, &title, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    bridge.waitUntilIdle();
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"share -2 "}));
    EXPECT_NE(
        traceText_.str().find("\"method\":\"shareAppLinkWX\",\"arguments\":[\"Vexmoor\",null,null,1,null]"),
        std::string::npos);
}

// Holds the callback thread inside a WeChat answer (another service's slot) until released.
class BlockingScreen : public MXWeixinDelegate {
public:
    void shareAppLinkDidFinished(MXWXErrCode, const std::string&) override {
        entered = true;
        released.wait();
    }
    std::atomic<bool> entered{false};
    std::shared_future<void> released;
};

TEST_F(DesktopBridgeTest, AScreenThatLeftNeverHearsALateAnswer) {
    MXDesktopBridge& bridge = start(kAlice);
    // Keep the callback thread busy, so the screen's answer is surely still to come when it leaves.
    std::promise<void> release;
    BlockingScreen blocker;
    blocker.released = release.get_future().share();
    std::string title = "Vexmoor";
    MXWeixin::shareAppLink(&blocker, &title, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    while (!blocker.entered) std::this_thread::yield();
    ConnectingScreen screen;
    MXFacebook::login(&screen);
    // The screen leaves (its destructor would clear its registration) before the answer comes.
    MXFacebook::clearDelegate(&screen);
    release.set_value();
    bridge.waitUntilIdle();
    // The answer was given, and nobody heard it.
    std::size_t answers = 0;
    for (const std::string& event : platformEvents())
        answers += event.find("\"method\":\"nativeFbLoginDidFinish\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(answers, 1u);
    EXPECT_TRUE(screen.heard.empty());
    EXPECT_EQ(MXFacebook::registeredDelegate(), nullptr);
}

TEST_F(DesktopBridgeTest, NotificationsAreKeptByIdWithTruncatedDelaysAndTraced) {
    MXDesktopBridge& bridge = start("");
    MXApplication::setLocalNotification("Come back", 1, 90.9, 1);
    MXApplication::setLocalNotification("Lives are full", 2, 600, 0);
    MXApplication::setLocalNotification("Are you free now?", 1, 604800, 0);
    MXApplication::cancelLocalNotification(2);
    ASSERT_EQ(bridge.localNotifications().size(), 1u);
    EXPECT_EQ(bridge.localNotifications()[0].text, "Are you free now?");
    EXPECT_EQ(bridge.localNotifications()[0].delaySeconds, 604800);

    std::vector<std::string> events = platformEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("\"method\":\"setLocalNotification\",\"arguments\":[1,\"\",\"Come back\",90]"),
              std::string::npos);
    EXPECT_NE(events[2].find("[1,\"\",\"Are you free now?\",604800]"), std::string::npos);
}

TEST_F(DesktopBridgeTest, ANotificationComingDueWhileTheGameRunsIsShown) {
    MXDesktopBridge& bridge = start("");
    engine::Clock::setNow(1000);
    engine::HeadlessDriver driver;
    driver.setAdvancesClock(true);
    engine::MessageBox::clear();
    MXApplication::setLocalNotification("Your lives are full", 2, 3, 0);
    MXApplication::setLocalNotification("Are you free now?", 1, 604800, 0);
    driver.runFrames(2 * 60);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    driver.runFrames(2 * 60);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text, "Your lives are full");
    ASSERT_EQ(bridge.localNotifications().size(), 1u);
    EXPECT_EQ(bridge.localNotifications()[0].id, 1);
    EXPECT_NE(platformEvents().back().find("\"localNotificationShown\",\"arguments\":[2,"),
              std::string::npos);
    engine::MessageBox::clear();
    engine::Clock::useSystem();
}

TEST_F(DesktopBridgeTest, TheLivesRulesNotificationsAreForwarded) {
    MXDesktopBridge& bridge = start("");
    MXLocalNotificationForwarder::install();
    BKLocalNotification::schedule(2, "Your lives are full", 1200.7);
    EXPECT_EQ(bridge.localNotifications().size(), 1u);
    BKLocalNotification::cancel(2);
    MXLocalNotificationForwarder::uninstall();
    EXPECT_TRUE(bridge.localNotifications().empty());
    BKLocalNotification::clear();
}

TEST_F(DesktopBridgeTest, PushTokenAndMessagesFromTheProfile) {
    static std::atomic<int> tokens{0};
    tokens = 0;
    MXApplication::setTokenHandler([](const std::string& token) {
        if (token == "push-token-1") ++tokens;
    });
    std::mutex mutex;
    std::vector<engine::ValueMap> messages;
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&](engine::Ref* object) {
            std::lock_guard<std::mutex> guard(mutex);
            messages.push_back(static_cast<MXMessageDictionary*>(object)->values());
        },
        MXApplication::NOTIFICATION);

    MXDesktopBridge& bridge = start(kAlice);
    bridge.deliverPushFromProfile();
    bridge.waitUntilIdle();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    MXApplication::setTokenHandler(nullptr);

    EXPECT_EQ(tokens.load(), 1);
    ASSERT_EQ(messages.size(), 2u);
    // Without a key the message has its content only.
    EXPECT_EQ(messages[0].size(), 1u);
    EXPECT_EQ(messages[0].at(MXApplication::NOTIFICATION_CONTENT).asString(), "Bob sent you a life");
    EXPECT_EQ(messages[1].at(MXApplication::NOTIFICATION_KEY).asString(), "reminder");
}

TEST_F(DesktopBridgeTest, DeviceFactsAreDerivedStableAndEmptyWhenUnknown) {
    MXDesktopDevice one("machine-1", "desk", "en_US.UTF-8", "/data/alice");
    MXDesktopDevice again("machine-1", "desk", "en_US.UTF-8", "/data/alice");
    MXDesktopDevice otherPlayer("machine-1", "desk", "en_US.UTF-8", "/data/bob");
    EXPECT_EQ(one.deviceId().size(), 32u);
    EXPECT_EQ(one.deviceId(), again.deviceId());
    EXPECT_NE(one.deviceId(), otherPlayer.deviceId());
    EXPECT_EQ(one.deviceId().find("machine-1"), std::string::npos);
    EXPECT_EQ(one.deviceMac().size(), 17u);
    EXPECT_EQ(one.deviceMac().substr(0, 3), "02:");
    EXPECT_EQ(one.deviceName(), "desk");
    EXPECT_EQ(MXDesktopDevice::fromMachine("/d").deviceId(), MXDesktopDevice::fromMachine("/d").deviceId());

    const std::pair<const char*, const char*> locales[] = {
        {"en_US.UTF-8", "US"}, {"zh_CN", "CN"}, {"pt_br.utf8@euro", "BR"}, {"C", ""}, {"", ""}, {"en_", ""}};
    for (const auto& [locale, country] : locales) {
        EXPECT_EQ(MXDesktopDevice("m", "h", locale, "/d").countryCode(), country) << locale;
    }

    // A machine that cannot tell anything: every getter answers an empty text.
    MXDesktopBridge::Settings settings;
    settings.device = MXDesktopDevice("", "", "", dir_);
    MXDesktopBridge bridge(std::move(settings));
    MXBridge::install(&bridge);
    EXPECT_EQ(MXApplication::getDeviceID(), "");
    EXPECT_EQ(MXApplication::getDeviceMac(), "");
    EXPECT_EQ(MXApplication::getDeviceName(), "");
    EXPECT_EQ(MXApplication::getCountryCode(), "");
    EXPECT_EQ(MXApplication::getAppVersion(), VEXMOOR_VERSION);
    MXBridge::install(nullptr);
}

TEST_F(DesktopBridgeTest, TheProfileNamesTheDevice) {
    start(R"({"device": {"name": "Alice's desktop"}})");
    EXPECT_EQ(MXApplication::getDeviceName(), "Alice's desktop");
}

TEST_F(DesktopBridgeTest, OnlyWebAndMailAddressesReachTheOpenerAsOneArgument) {
    // The opener stands in for xdg-open and writes down the arguments it was given.
    std::string opener =
        write("opener", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    MXDesktopBridge& bridge = start("", opener);

    const std::string tricky = "https://vexmoor.example/a b;$(touch " + dir_ + "/owned)";
    MXApplication::openURL(tricky, false);
    MXApplication::openURL("file:///etc/passwd", false);
    MXApplication::openURL("javascript:alert(1)", false);
    MXApplication::openURL("-h", false);
    MXApplication::openURL("http://x\nrm", false);
    MXApplication::openURL("HTTP://vexmoor.example", false);
    std::string file = dir_ + "/log file.txt";
    MXSharers::shareByEmailWithFile(&file, "subject", "body");
    MXSharers::shareByEmailWithFile(nullptr, "Vexmoor 1.0 Suggestion&cc=x?", "body");
    bridge.opener().waitForAll();

    std::ifstream in(opener + ".args");
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    // The openers run side by side, so they may write in any order.
    const std::string mail = std::string("mailto:") + VEXMOOR_CONTACT_MAIL;
    std::vector<std::string> expected = {tricky, "HTTP://vexmoor.example",
                                         mail + "?subject=subject&attach=" + dir_ + "/log%20file.txt",
                                         mail + "?subject=Vexmoor%201.0%20Suggestion%26cc%3Dx%3F"};
    std::sort(args.begin(), args.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(args, expected);
    EXPECT_EQ(bridge.openedAddresses().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/owned"));
    // Every request is traced, also the refused ones.
    EXPECT_EQ(platformEvents().size(), 8u);
}

TEST_F(DesktopBridgeTest, AMissingOpenerOpensNothingAndDoesNotFail) {
    MXDesktopBridge& bridge = start("", dir_ + "/no-such-opener");
    MXApplication::openURL("https://vexmoor.example", false);
    EXPECT_EQ(bridge.openedAddresses().size(), 1u);
    MXDesktopBridge& headless = start("", "");
    MXApplication::openURL("https://vexmoor.example", false);
    EXPECT_EQ(headless.openedAddresses().size(), 1u);
}

}  // namespace
