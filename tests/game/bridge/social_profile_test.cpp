// The social profile of `--social`, the installer that reads it, and the sample profiles.
#include "DesktopBridgeFixture.h"
#include "platform/desktop/MXDesktopPlatform.h"

namespace {

using SocialProfileTest = DesktopBridgeFixture;

TEST_F(SocialProfileTest, BadProfilesAreRefusedWithTheEntryNamed) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "is not JSON"},
        {"[1]", "must hold one JSON object"},
        {R"({"facebook": 3})", "facebook must be an object"},
        {R"({"facebook": {"user": {"name": "A"}}})", "facebook.user.id is missing"},
        {R"({"facebook": {"user": {"id": "alice"}}})",
         "facebook.user.id must be a decimal Facebook id, not 'alice'"},
        {R"({"facebook": {"user": {"id": "1", "expiration": "soon"}}})",
         "facebook.user.expiration must be a number"},
        {R"({"facebook": {"friends": [{"uid": "2"}, {"uid": "x2"}]}})",
         "facebook.friends[1].uid must be a decimal"},
        {R"({"facebook": {"friends": [{"bInstalled": 1}]}})",
         "facebook.friends[0].bInstalled must be true or false"},
        {R"({"facebook": {"requestRecipients": 5}})", "facebook.requestRecipients must be a list"},
        {R"({"wechat": {"share": {"code": 0.5}}})", "wechat.share.code must be a whole number"},
        {R"({"push": {"messages": [{"key": "k"}]}})",
         "push.messages[0] must be an object with a \"content\" text"},
        {std::string(5000, '['), "is not JSON"},
    };
    for (const auto& [text, message] : cases) {
        MXSocialProfile profile;
        std::string error;
        EXPECT_FALSE(MXSocialProfile::parse(text, &profile, &error)) << text;
        EXPECT_EQ(error.find(message), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(SocialProfileTest, IdsMayBeNumbersAndRecipientsATextOrAList) {
    MXSocialProfile profile;
    std::string error;
    ASSERT_TRUE(MXSocialProfile::parse(R"({"facebook": {"user": {"id": 18446744073709551615},
        "friends": [{"uid": 42, "bInstalled": true, "devices": "desktop"}], "requestRecipients": [1, "2"]}})",
                                       &profile, &error))
        << error;
    EXPECT_EQ(profile.facebookId, "18446744073709551615");
    ASSERT_EQ(profile.friends.size(), 1u);
    EXPECT_EQ(profile.friends[0].uid, "42");
    EXPECT_TRUE(profile.friends[0].installed);
    EXPECT_EQ(profile.requestRecipients, "[1,2]");
    ASSERT_TRUE(MXSocialProfile::parse(R"({"facebook": {"requestRecipients": "[]"}})", &profile, &error));
    EXPECT_EQ(profile.requestRecipients, "[]");
    EXPECT_FALSE(profile.hasFacebookAccount);
}

TEST_F(SocialProfileTest, TheSampleProfilesAreFriendsOfEachOther) {
    MXSocialProfile alice, bob;
    std::string error;
    ASSERT_TRUE(MXSocialProfile::load(VEXMOOR_SOURCE_DIR "/content/social/alice.json", &alice, &error))
        << error;
    ASSERT_TRUE(MXSocialProfile::load(VEXMOOR_SOURCE_DIR "/content/social/bob.json", &bob, &error)) << error;
    ASSERT_TRUE(alice.hasFacebookAccount && bob.hasFacebookAccount);
    ASSERT_EQ(alice.friends.size(), 1u);
    ASSERT_EQ(bob.friends.size(), 1u);
    EXPECT_EQ(alice.friends[0].uid, bob.facebookId);
    EXPECT_EQ(bob.friends[0].uid, alice.facebookId);
    EXPECT_EQ(alice.requestRecipients, "[" + bob.facebookId + "]");
}

TEST_F(SocialProfileTest, TheInstallerReadsTheProfileOrSaysWhyNot) {
    MXDesktopPlatform::Options options;
    options.headless = true;
    options.dataDir = dir_;
    options.socialFile = write("broken.json", "{\"facebook\": ");
    std::string error;
    EXPECT_FALSE(MXDesktopPlatform::install(options, &error));
    EXPECT_EQ(error.find("social profile '" + options.socialFile + "': is not JSON"), 0u) << error;
    EXPECT_EQ(MXDesktopPlatform::installed(), nullptr);
    options.socialFile = dir_ + "/missing.json";
    EXPECT_FALSE(MXDesktopPlatform::install(options, &error));
    EXPECT_EQ(error, "cannot read the social profile '" + options.socialFile + "'");

    options.socialFile = VEXMOOR_SOURCE_DIR "/content/social/alice.json";
    ASSERT_TRUE(MXDesktopPlatform::install(options, &error)) << error;
    MXDesktopBridge* installed = MXDesktopPlatform::installed();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(MXBridge::current(), installed);
    EXPECT_TRUE(installed->opener().program().empty());
    EXPECT_EQ(installed->getDeviceID(), MXDesktopDevice::fromMachine(dir_).deviceId());
    MXDesktopPlatform::uninstall();
    EXPECT_EQ(MXDesktopPlatform::installed(), nullptr);
    EXPECT_NE(MXBridge::current(), installed);
}

}  // namespace
