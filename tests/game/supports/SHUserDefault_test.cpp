/*
 * Tests a key-value store that wraps each value in a JSON record inside the engine's own store.
 * VALUE holds the text and CODE a salted digest of it; a read returns the text only if the digest
 * matches, and the caller's default otherwise. Typed setters and getters go through the same text
 * form. raw and setRaw bypass the wrapper, which lets the tests inspect a record or plant a
 * damaged one.
 */
#include <json/json.h>

#include <cfloat>
#include <climits>
#include <sstream>

#include "BuildSettings.h"
#include "engine/io/UserDefault.h"
#include "game/supports/SupportTest.h"
#include "supports/SHMd5.h"
#include "supports/SHUserDefault.h"

using SHSupports::SHMd5;
using SHSupports::SHUserDefault;

namespace {

class SHUserDefaultTest : public SupportTest {
protected:
    SHUserDefault* store() { return SHUserDefault::sharedUserDefault(); }
    static std::string raw(const std::string& key) {
        return engine::UserDefault::getInstance()->getStringForKey(key);
    }
    static void setRaw(const std::string& key, const std::string& text) {
        engine::UserDefault::getInstance()->setStringForKey(key, text);
    }
};

}  // namespace

TEST_F(SHUserDefaultTest, StoresStyledJsonWithTheSaltedDigest) {
    store()->setStringForKey("SANDBOX_DEVICE_ID", "device-42");
    Json::Value stored;
    std::istringstream text(raw("SANDBOX_DEVICE_ID"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &stored, nullptr));
    EXPECT_EQ(stored["VALUE"].asString(), "device-42");
    std::string salt = VEXMOOR_STORE_SALT;
    // The digest is MD5 over two hex digests joined, the value's and then the salt's. Changing
    // this order or the salt makes values already stored read as absent.
    EXPECT_EQ(stored["CODE"].asString(),
              SHMd5::digestOfString(SHMd5::digestOfString("device-42") + SHMd5::digestOfString(salt)));
    EXPECT_EQ(raw("SANDBOX_DEVICE_ID"), stored.toStyledString());
    EXPECT_EQ(store()->getStringForKey("SANDBOX_DEVICE_ID"), "device-42");
}

TEST_F(SHUserDefaultTest, AChangedCharacterReadsAsAbsent) {
    store()->setStringForKey("id", "device-42");
    std::string text = raw("id");
    // Only VALUE changes and CODE stays that of device-42, so the two no longer agree.
    text.replace(text.find("device-42"), 9, "device-43");
    setRaw("id", text);
    EXPECT_EQ(store()->getStringForKey("id", "fallback"), "fallback");
    EXPECT_EQ(raw("id"), text) << "a bad entry is left as it is";
}

TEST_F(SHUserDefaultTest, AnotherSaltReadsEveryValueAsAbsent) {
    store()->setStringForKey("id", "device-42");
    store()->setIntegerForKey("n", 7);
    SHUserDefault otherSalt("0123456789abcdef");
    EXPECT_EQ(otherSalt.getStringForKey("id"), "");
    EXPECT_EQ(otherSalt.getIntegerForKey("n", -1), -1);
    // Both stores share the same engine entries, so this write replaces the first store's record
    // and leaves it unreadable there.
    otherSalt.setStringForKey("id", "mine");
    EXPECT_EQ(otherSalt.getStringForKey("id"), "mine");
    EXPECT_EQ(store()->getStringForKey("id"), "");
}

TEST_F(SHUserDefaultTest, TypedValuesAreTextReadBackByTheCRules) {
    store()->setIntegerForKey("int", -12);
    store()->setDoubleForKey("double", 1.5);
    store()->setFloatForKey("float", 0.25f);
    store()->setBoolForKey("yes", true);
    store()->setBoolForKey("no", false);
    EXPECT_EQ(store()->getStringForKey("int"), "-12");
    EXPECT_EQ(store()->getStringForKey("double"), "1.500000");
    EXPECT_EQ(store()->getIntegerForKey("int"), -12);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("double"), 1.5);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("float"), 0.25f);
    EXPECT_TRUE(store()->getBoolForKey("yes"));
    EXPECT_FALSE(store()->getBoolForKey("no", true));

    store()->setStringForKey("digits", "12abc");
    store()->setStringForKey("word", "yes");
    store()->setStringForKey("huge", "99999999999999999999");
    EXPECT_EQ(store()->getIntegerForKey("digits"), 12);
    // A value that is present but not recognised gives false, not the default of true; defaults
    // are for absent, damaged or empty values.
    EXPECT_FALSE(store()->getBoolForKey("word", true));
    // Input out of range is clamped to INT_MAX instead of wrapping.
    EXPECT_EQ(store()->getIntegerForKey("huge"), INT_MAX);

    // In the fixed notation seen above this is 309 digits, a point and six decimals, 316
    // characters, so the formatting needs room for that many.
    store()->setDoubleForKey("max", DBL_MAX);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("max"), DBL_MAX);
}

TEST_F(SHUserDefaultTest, MissingAndEmptyValuesGiveTheDefaults) {
    EXPECT_EQ(store()->getStringForKey("none"), "");
    EXPECT_EQ(store()->getStringForKey("none", "d"), "d");
    EXPECT_EQ(store()->getIntegerForKey("none", 5), 5);
    EXPECT_TRUE(store()->getBoolForKey("none", true));

    store()->setStringForKey("empty", "");
    EXPECT_FALSE(raw("empty").empty()) << "an empty value is still a wrapped entry";
    EXPECT_EQ(store()->getStringForKey("empty", "d"), "d");
    EXPECT_EQ(store()->getIntegerForKey("empty", 3), 3);

    store()->setStringForKey("", "ignored");
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(""));
    EXPECT_EQ(store()->getStringForKey("", "d"), "d");
}

TEST_F(SHUserDefaultTest, BrokenEntriesReadAsAbsent) {
    std::string good = SHUserDefault(VEXMOOR_STORE_SALT).digist("v");
    // Covers text that is not JSON, JSON that is no object, a missing member, members of the wrong
    // type, and nesting 5000 deep. No exception may reach the caller; each entry gives the
    // default.
    for (const std::string& text : std::vector<std::string>{
             "not json", "[1,2]", "\"v\"", "{\"VALUE\":\"v\"}", "{\"CODE\":\"" + good + "\"}",
             "{\"CODE\":\"" + good + "\",\"VALUE\":[\"v\"]}", "{\"CODE\":{},\"VALUE\":\"v\"}",
             std::string(5000, '[') + std::string(5000, ']')}) {
        setRaw("k", text);
        EXPECT_EQ(store()->getStringForKey("k", "d"), "d") << text.substr(0, 40);
    }
    // Comments are allowed in an entry.
    setRaw("k", "/* kept */ {\"CODE\":\"" + good + "\",\"VALUE\":\"v\"}");
    EXPECT_EQ(store()->getStringForKey("k"), "v");
}

TEST_F(SHUserDefaultTest, FlushWritesTheStoreAndPurgeKeepsIt) {
    store()->setStringForKey("SANDBOX_DEVICE_ID", "device-42");
    // The value must outlive both the shared object and the reset of the engine store. store()
    // asks for the shared object on each call, so no pointer from before the purge is used.
    SHUserDefault::purgeSharedUserDefault();
    engine::UserDefault::getInstance()->resetForTests();
    EXPECT_EQ(store()->getStringForKey("SANDBOX_DEVICE_ID"), "device-42");
}
