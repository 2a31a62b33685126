// Facebook and WeChat over the bridge: registration of the one delegate of each, the platform's
// answers reaching it, and screens leaving.
#include <gtest/gtest.h>

#include "engine/core/ValueObject.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXBridge.h"
#include "platform/MXFacebook.h"
#include "platform/MXNativeCallbacks.h"
#include "platform/MXWeixin.h"

namespace {

class CallBridge : public MXBridge {
public:
    void loginFB() override { calls.push_back("loginFB"); }
    void getFriendsFB() override { calls.push_back("getFriendsFB"); }
    bool isSessionOpenFB() override { return true; }
    void sendRequestFB(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& message, const std::string& e) override {
        calls.push_back("sendRequestFB " + a + "|" + b + "|" + c + "|" + message + "|" + e);
    }
    bool isInstalledWX() override { return true; }
    void shareAppLinkWX(const std::string* title, const std::string* description, const std::string* link,
                        int scene, const std::string* image) override {
        auto shown = [](const std::string* s) { return s ? *s : std::string("<null>"); };
        calls.push_back("shareAppLinkWX " + shown(title) + "|" + shown(description) + "|" + shown(link) +
                        "|" + std::to_string(scene) + "|" + shown(image));
    }
    std::vector<std::string> calls;
};

class Screen : public MXFacebookDelegate, public MXWeixinDelegate {
public:
    void fbLoginDidFinish(const std::string& uid, const std::string& name, const std::string& picture,
                          const std::string& fourth, const std::string& token, double expiration) override {
        heard.push_back("login " + uid + "|" + name + "|" + picture + "|" + fourth + "|" + token + "|" +
                        std::to_string(static_cast<long long>(expiration)));
    }
    void fbLoginDidFailed(const std::string& error) override { heard.push_back("loginFailed " + error); }
    void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) override {
        std::string line = "friends";
        for (const MXFBFriend& f : friends) line += " " + f.uid + (f.installed ? "+" : "-") + f.devices;
        heard.push_back(line);
    }
    void fbGetFriendsDidFailed(const std::string& error) override {
        heard.push_back("friendsFailed " + error);
    }
    void fbSendRequstDidFinish(const std::string& text) override { heard.push_back("request " + text); }
    void fbSendRequstDidFailed(const std::string& error) override {
        heard.push_back("requestFailed " + error);
    }
    void shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) override {
        heard.push_back("share " + std::to_string(code) + " " + message);
    }
    std::vector<std::string> heard;
};

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override { MXBridge::install(&bridge_); }
    void TearDown() override {
        MXFacebook::clearDelegate(MXFacebook::registeredDelegate());
        MXWeixin::clearDelegate(MXWeixin::registeredDelegate());
        MXBridge::install(nullptr);
    }
    CallBridge bridge_;
};

TEST_F(SocialTest, OperationsCallTheBridgeAndRegisterTheirDelegate) {
    Screen screen;
    MXFacebook::login(&screen);
    MXFacebook::getFriends(&screen);
    MXFacebook::sendRequest("", "", "", "I'm out of lives", "", &screen);
    std::string title = "Vexmoor", link = "https://store.example/vexmoor";
    MXWeixin::shareAppLink(&screen, &title, nullptr, &link, MXWXSceneTimeline, nullptr);
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{
                                 "loginFB", "getFriendsFB", "sendRequestFB |||I'm out of lives|",
                                 "shareAppLinkWX Vexmoor|<null>|https://store.example/vexmoor|1|<null>"}));
    EXPECT_EQ(MXFacebook::registeredDelegate(), &screen);
    EXPECT_EQ(MXWeixin::registeredDelegate(), &screen);
    EXPECT_EQ(MXWeixin::requestType(), MXWeixin::REQUEST_APP_LINK);
    EXPECT_TRUE(MXFacebook::isSessionOpen());
    EXPECT_TRUE(MXWeixin::isInstalled());
    EXPECT_FALSE(MXWeixin::isTimeLineSupported());
}

TEST_F(SocialTest, EveryAnswerReachesTheRegisteredDelegateAndItStaysRegistered) {
    Screen screen;
    MXFacebook::login(&screen);
    MXNativeCallbacks::fbLoginDidFinish("100001", "Ana 😀", "https://pic", "fourth", "token", 1924992000.5);
    MXNativeCallbacks::fbLoginDidFailed("cancelled");
    MXNativeCallbacks::fbGetFriendsDidFinish(
        {MXFBFriend(true, "100002", "android"), MXFBFriend(false, "", "")});
    MXNativeCallbacks::fbGetFriendsDidFinish({});
    MXNativeCallbacks::fbGetFriendsDidFailed("no network");
    MXNativeCallbacks::fbSendRequstDidFinish("[100002]");
    MXNativeCallbacks::fbSendRequstDidFailed("closed");
    EXPECT_EQ(screen.heard, (std::vector<std::string>{
                                "login 100001|Ana 😀|https://pic|fourth|token|1924992000",
                                "loginFailed cancelled", "friends 100002+android -", "friends",
                                "friendsFailed no network", "request [100002]", "requestFailed closed"}));
    EXPECT_EQ(MXFacebook::registeredDelegate(), &screen);
}

TEST_F(SocialTest, WithoutADelegateAnswersAreIgnored) {
    EXPECT_FALSE(MXNativeCallbacks::hasFacebookDelegate());
    EXPECT_FALSE(MXNativeCallbacks::wantsWeixinShareResult());
    // Nothing to reach, nothing to crash on.
    MXNativeCallbacks::fbLoginDidFinish("1", "n", "p", "f", "t", 0);
    MXNativeCallbacks::fbGetFriendsDidFinish({MXFBFriend()});
    MXNativeCallbacks::weixinShareAppLinkDidFinished(0, "");
}

TEST_F(SocialTest, ASecondScreenTakesOverAndAScreenLeavingClearsOnlyItself) {
    Screen first, second;
    MXFacebook::login(&first);
    MXFacebook::login(&second);
    MXNativeCallbacks::fbLoginDidFailed("late");
    EXPECT_TRUE(first.heard.empty());
    ASSERT_EQ(second.heard.size(), 1u);

    // The first screen goes away while the second waits: the second keeps hearing.
    MXFacebook::clearDelegate(&first);
    EXPECT_EQ(MXFacebook::registeredDelegate(), &second);
    MXFacebook::clearDelegate(&second);
    EXPECT_EQ(MXFacebook::registeredDelegate(), nullptr);
    MXNativeCallbacks::fbLoginDidFailed("after leaving");
    EXPECT_EQ(second.heard.size(), 1u);

    MXWeixin::shareAppLink(&first, nullptr, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    MXWeixin::clearDelegate(&second);
    EXPECT_EQ(MXWeixin::registeredDelegate(), &first);
    MXWeixin::clearDelegate(&first);
    MXNativeCallbacks::weixinShareAppLinkDidFinished(0, "");
    EXPECT_TRUE(first.heard.empty());
}

TEST_F(SocialTest, WeChatResultsReachOnlyADelegateWaitingForAnAppLinkShare) {
    Screen screen;
    MXWeixin::shareAppLink(&screen, nullptr, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    MXNativeCallbacks::weixinShareAppLinkDidFinished(MXWXErrCodeUserCancel, "");
    MXNativeCallbacks::weixinShareAppLinkDidFinished(MXWXSuccess, "ok");
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"share -2 ", "share 0 ok"}));
    // Once the registration is gone the result has nobody waiting for it.
    MXWeixin::clearDelegate(&screen);
    EXPECT_EQ(MXWeixin::requestType(), 0);
    MXNativeCallbacks::weixinShareAppLinkDidFinished(MXWXSuccess, "late");
    EXPECT_EQ(screen.heard.size(), 2u);
}

TEST_F(SocialTest, FacebookRequestDataIsPostedUnlessEmpty) {
    std::vector<std::string> posted;
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        this,
        [&](engine::Ref* object) {
            posted.push_back(static_cast<engine::ValueObject*>(object)->getValue().asString());
        },
        MXFacebook::NOTIFICATION_REQUEST);
    std::string data = "request-id-7", empty;
    MXNativeCallbacks::didReceiveFacebookRequestData(&data);
    MXNativeCallbacks::didReceiveFacebookRequestData(&empty);
    MXNativeCallbacks::didReceiveFacebookRequestData(nullptr);
    center->removeAllObservers(this);
    EXPECT_EQ(posted, (std::vector<std::string>{"request-id-7"}));
}

}  // namespace
