// Device and application services over the bridge.
#include <gtest/gtest.h>

#include "engine/runtime/NotificationCenter.h"
#include "platform/MXApplication.h"
#include "platform/MXBridge.h"
#include "platform/MXMessageDictionary.h"
#include "platform/MXSharers.h"

namespace {

// Checks how the application and sharing services turn their calls into bridge calls and
// notifications. The recording bridge writes the notification and e-mail calls down as lines of
// text, in order, and answers the device ID with a fixed value. The fixture installs it before
// each test and takes it out afterwards, so the services find it through MXBridge rather than
// being handed it. Push messages are observed at the notification center instead.
class RecordingBridge : public MXBridge {
public:
    void setLocalNotification(int id, const std::string& title, const std::string& text, int delay) override {
        calls.push_back("setLocalNotification " + std::to_string(id) + " [" + title + "] " + text + " " +
                        std::to_string(delay));
    }
    void shareByEmailWithFile(const std::string* file, const std::string& subject) override {
        // A null file is written as "<null>", which keeps it apart from an empty path.
        calls.push_back(std::string("shareByEmailWithFile ") + (file ? *file : "<null>") + " [" + subject +
                        "]");
    }
    std::string getDeviceID() override { return "dev-1"; }
    std::vector<std::string> calls;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { MXBridge::install(&bridge_); }
    // The bridge is a member of the fixture, so the installed pointer must be cleared before the
    // fixture is destroyed.
    void TearDown() override { MXBridge::install(nullptr); }
    RecordingBridge bridge_;
};

TEST_F(ApplicationTest, NotificationDelaysAreTruncatedToWholeSeconds) {
    // 90.9 becomes 90, and -5 becomes 0 rather than a negative delay. The title arrives empty, and
    // the last argument does not show in the recorded call.
    MXApplication::setLocalNotification("Come back", 1, 90.9, 1);
    MXApplication::setLocalNotification("Soon", 2, -5, 0);
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"setLocalNotification 1 [] Come back 90",
                                                       "setLocalNotification 2 [] Soon 0"}));
}

TEST_F(ApplicationTest, EmailPassesOnlyTheFileAndAMissingFileAsNone) {
    std::string file = "/tmp/log.txt";
    MXSharers::shareByEmailWithFile(&file, "subject", "body");
    MXSharers::shareByEmailWithFile(nullptr, "subject", "body");
    EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"shareByEmailWithFile /tmp/log.txt [subject]",
                                                       "shareByEmailWithFile <null> [subject]"}));
}

TEST_F(ApplicationTest, GettersAnswerEmptyWithoutABackend) {
    EXPECT_EQ(MXApplication::getDeviceID(), "dev-1");
    // The ID was just answered by the bridge; without one, the same getter has to fall back to an
    // empty string.
    MXBridge::install(nullptr);
    for (const std::string& text :
         {MXApplication::getAppVersion(), MXApplication::getDeviceID(), MXApplication::getDeviceName(),
          MXApplication::getDeviceMac(), MXApplication::getLanguageCode(), MXApplication::getCountryCode()}) {
        EXPECT_EQ(text, "");
    }
}

TEST_F(ApplicationTest, PushMessagesArePostedWithOrWithoutKeyAndIgnoredWithoutContent) {
    std::vector<engine::ValueMap> received;
    auto* center = engine::NotificationCenter::getInstance();
    // The observer keeps the values and not the message pointer, so the checks below do not depend
    // on how long the message object lives.
    center->addObserver(
        this,
        [&](engine::Ref* object) { received.push_back(static_cast<MXMessageDictionary*>(object)->values()); },
        MXApplication::NOTIFICATION);
    std::string content = "Your friend sent a life", key = "life";
    MXApplication::didReceiveRemoteNotification(&content, &key);
    MXApplication::didReceiveRemoteNotification(&content, nullptr);
    MXApplication::didReceiveRemoteNotification(nullptr, &key);
    center->removeAllObservers(this);
    // Three calls give two messages, as the one with null content posts nothing. A null key leaves
    // its entry out of the map, so the second message holds the content alone.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].size(), 2u);
    EXPECT_EQ(received[0].at(MXApplication::NOTIFICATION_KEY).asString(), "life");
    EXPECT_EQ(received[1].size(), 1u);
    EXPECT_EQ(received[1].at(MXApplication::NOTIFICATION_CONTENT).asString(), content);
}

}  // namespace
