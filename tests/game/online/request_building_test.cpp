// Building requests without a network: the login identity, the body's common part, percent-
// encoding of every value, the capacities and the base URL setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "BKDataGame.h"
#include "BKDataSendLogin.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/UserDefault.h"
#include "net/BKNetWrapper.h"
#include "platform/MXBridge.h"
#include "supports/SHUserDefault.h"

namespace {

// Checks how request bodies are put together by calling the builders directly and comparing
// strings, with no server behind them. A small bridge supplies the device id and MAC that each
// case wants, and a temporary folder holds the user defaults where the login identity is kept. The
// login test varies both sources; the others fill records by hand and look at encoding, size
// limits and the base URL.
class Device : public MXBridge {
public:
    std::string getDeviceID() override { return id; }
    std::string getDeviceMac() override { return mac; }
    std::string id;
    std::string mac;
};

class RequestBuildingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace("vexmoor-request");
        ASSERT_TRUE(folder->isMade());
        dir = folder->path();
        // The path is set before the defaults are reset, so that what is stored from here on
        // belongs to this test's folder.
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::UserDefault::getInstance()->resetForTests();
        SHSupports::SHUserDefault::purgeSharedUserDefault();
        MXBridge::install(&device);
    }
    void TearDown() override {
        // The device is a member of the fixture, so it is uninstalled before it can be destroyed.
        MXBridge::install(nullptr);
        engine::AutoreleasePool::getInstance()->clear();
        SHSupports::SHUserDefault::purgeSharedUserDefault();
        engine::UserDefault::getInstance()->resetForTests();
        folder.reset();
    }
    // Reads the store and not the record, which shows what a later login would find.
    static std::string storedIdentity() {
        return SHSupports::SHUserDefault::sharedUserDefault()->getStringForKey("SANDBOX_DEVICE_ID");
    }

    Device device;
    std::optional<engine::TemporaryFolder> folder;
    std::string dir;
};

TEST_F(RequestBuildingTest, TheLoginIdentityIsTheFirstOneTheDeviceEverReported) {
    struct Case {
        const char* stored;
        const char* id;
        const char* mac;
        const char* sent;
        const char* storedAfter;
    };
    // Three sources compete: the reported id, then the stored identity, then the MAC. A newly
    // reported id is sent but does not overwrite a stored one, so "dev-2" goes out while "kept"
    // remains.
    for (const Case& c : {
             Case{"", "dev-1", "AA:BB", "dev-1", "dev-1"},     // the platform's id, kept for later
             Case{"", "", "AA:BB", "AA:BB", "AA:BB"},          // no id: the MAC stands in
             Case{"kept", "", "AA:BB", "kept", "kept"},        // no id: the kept identity wins
             Case{"kept", "dev-2", "AA:BB", "dev-2", "kept"},  // an id is sent as it is
             Case{"", "", "", "", ""},                         // nothing known: nothing kept
         }) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.id + "/" + c.mac);
        // Written for every case because the loop shares one store and the case before may have
        // left its identity there.
        SHSupports::SHUserDefault::sharedUserDefault()->setStringForKey("SANDBOX_DEVICE_ID", c.stored);
        device.id = c.id;
        device.mac = c.mac;
        BKDataSendLogin login;
        login.fillData();
        EXPECT_EQ(login.deviceid, c.sent);
        // The mac field repeats the chosen identity; the MAC itself appears in it only when it was
        // the fallback.
        EXPECT_EQ(login.mac, c.sent);
        EXPECT_EQ(storedIdentity(), c.storedAfter);
    }
}

TEST_F(RequestBuildingTest, EveryValueIsEncodedSoNoValueCanAddAParameter) {
    BKDataSendScore record;
    // Sent raw this would add a second userid; encoded, the ampersand is %26 and the equals sign
    // %3D, and it remains one value.
    record.lang = "en&userid=1";
    record.sessionid = "a b+c";
    record.version = "1.0";
    record.userid = 5;
    std::string common;
    ASSERT_TRUE(BKNetWrapper::commonPart(record, common));
    EXPECT_EQ(common, "lang=en%26userid%3D1&devicetype=2&userid=5&sessionid=a%20b%2Bc&version=1.0");

    record.lv = 1001;
    record.score = 12.5f;
    // Fixed notation with six decimals: 12.5 becomes 12.500000.
    EXPECT_EQ(BKNetWrapper::uploadScoreParams(record), "lv=1001&score=12.500000");
    BKDataSendAskLife ask;
    ask.fuids = "[1]&x=2";
    EXPECT_EQ(BKNetWrapper::askLifeParams(ask), "fbuids=%5B1%5D%26x%3D2");
    // A double holds 1e20 exactly, so all 21 digits print and no exponent form appears.
    EXPECT_EQ(BKNetWrapper::formatFixed(1e20), "100000000000000000000.000000");
}

TEST_F(RequestBuildingTest, PartsOverTheirCapacityAreRefusedWhole) {
    BKDataSend record;
    std::string body;
    // One below the capacity is the longest part that fits; the next character is refused.
    std::string fits(BKNetWrapper::PARAMS_CAPACITY - 1, 'a');
    ASSERT_TRUE(BKNetWrapper::postBody(fits, record, body));
    // The 6 is the length of "&lang=", the first piece of the common part after the parameters.
    EXPECT_EQ(body.substr(0, fits.size() + 6), fits + "&lang=");
    EXPECT_FALSE(BKNetWrapper::postBody(fits + "a", record, body));
    // A refusal also empties the output, so the body built just before cannot be sent by mistake.
    EXPECT_EQ(body, "");
    // The same limit reaches the request builder, which returns null instead of a request with a
    // shortened body.
    EXPECT_EQ(BKNetWrapper::createPostRequest("/x", record, fits + "a", nullptr, 1), nullptr);

    // The common part holds 2047 bytes: "lang=&devicetype=2&userid=0&sessionid=&version=" is 47.
    record.sessionid = std::string(2000, 's');
    EXPECT_TRUE(BKNetWrapper::postBody("", record, body));
    record.sessionid += "s";
    EXPECT_FALSE(BKNetWrapper::postBody("", record, body));
}

TEST_F(RequestBuildingTest, ARequestIsAPostToTheBaseURLTaggedWithItsKind) {
    // The base URL is static and outlives the test, so it is kept here and put back at the end.
    std::string previous = BKNetWrapper::getBaseURL();
    EXPECT_TRUE(BKNetWrapper::setBaseURL("https://games.example.org/api//"));
    BKDataSend record;
    SHSupports::SHHttpRequest* request =
        BKNetWrapper::createPostRequest("/user/login/v1.0", record, "a=1", nullptr, 4);
    ASSERT_NE(request, nullptr);
    // Both trailing slashes of the base are dropped, so the path's own slash is the only one at
    // the join.
    EXPECT_EQ(request->getRequestURL(), "https://games.example.org/api/user/login/v1.0");
    EXPECT_TRUE(request->getIsPostMethod());
    EXPECT_EQ(request->getPostData(), "a=1&lang=&devicetype=2&userid=0&sessionid=&version=");
    EXPECT_EQ(request->requestType, 4);
    EXPECT_GT(request->getTimeout(), 0u);

    // A refused address must leave the earlier one in force, which is why the getter is checked
    // after each attempt.
    for (const char* bad : {"", "ftp://host", "bundle://x", "http://", "127.0.0.1:8765"}) {
        EXPECT_FALSE(BKNetWrapper::setBaseURL(bad)) << bad;
        EXPECT_EQ(BKNetWrapper::getBaseURL(), "https://games.example.org/api");
    }
    EXPECT_TRUE(BKNetWrapper::setBaseURL(previous));
}

}  // namespace
