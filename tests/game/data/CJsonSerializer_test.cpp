// Id lists and the type-checked reads that keep damaged files from crashing the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BKDataChartboost.h"
#include "BKDataGame.h"
#include "CJsonSerializer.h"

namespace {

// Checks how JSON text becomes id lists and records, and how these become text again. Input goes
// through string2JsonObject, which yields null for unparsable text, and then through type-checked
// reads that replace unsuitable values by defaults. The tests keep two failures apart: text that
// does not parse leaves a record untouched, while JSON that parses but has the wrong shape resets
// the fields to their defaults. Output is compared as compact text.
std::string compact(const Json::Value& value) {
    Json::FastWriter writer;
    return writer.write(value);
}

}  // namespace

TEST(CJsonSerializerTest, IdListsBecomeJsonArrays) {
    // The JsonCpp FastWriter ends its output with a newline, so the expected text has one too.
    EXPECT_EQ(compact(CJsonSerializer::serialize(std::vector<uint32_t>{12, 34})), "[12,34]\n");
    EXPECT_EQ(compact(CJsonSerializer::serialize(std::vector<uint32_t>{})), "[]\n");
    EXPECT_EQ(compact(CJsonSerializer::serialize(std::vector<uint32_t>{4294967295u})), "[4294967295]\n");
}

TEST(CJsonSerializerTest, ArraysBecomeIdListsSkippingWhatIsNoId) {
    struct Case {
        const char* json;
        std::vector<uint32_t> expected;
    };
    // In the mixed list 2.0 is accepted because its value is whole. The text, the negative number,
    // the boolean, the null and the nested values are dropped without ending the read, which
    // leaves 1, 2 and 7.
    const Case cases[] = {
        {"[3,1,2]", {3, 1, 2}}, {"[]", {}},     {"[1,\"x\",-4,2.0,true,null,[5],{\"a\":1},7]", {1, 2, 7}},
        {"{\"a\":1}", {}},      {"\"12\"", {}}, {"5", {}},
    };
    for (const Case& c : cases) {
        // The list starts with a stale 99 to show that reading replaces the contents, even when
        // the input is no array and the result is empty.
        std::vector<uint32_t> list{99};
        CJsonSerializer::deserialize(list, CJsonSerializer::string2JsonObject(c.json));
        EXPECT_EQ(list, c.expected) << c.json;
    }
}

TEST(CJsonSerializerTest, TextThatIsNotJsonGivesNull) {
    for (const char* text : {"", "{", "not json", "[1,2", "\x01\xff\xfe"}) {
        EXPECT_TRUE(CJsonSerializer::string2JsonObject(text).isNull()) << text;
    }
    // The reader gives up on deep nesting by throwing; that must not escape.
    EXPECT_TRUE(CJsonSerializer::string2JsonObject(std::string(100000, '[')).isNull());
}

TEST(CJsonSerializerTest, RecordsAreReadOnlyFromParsableText) {
    BKDataGame record;
    EXPECT_FALSE(CJsonSerializer::deserialize(nullptr, "{}"));
    EXPECT_FALSE(CJsonSerializer::deserialize(&record, ""));
    // The object is cut off before its closing brace. The lives must not be taken from the
    // readable part, so the record still holds 15.
    EXPECT_FALSE(CJsonSerializer::deserialize(&record, "{\"lives\":3"));
    EXPECT_EQ(record.lives, 15u);
    EXPECT_TRUE(CJsonSerializer::deserialize(&record, "{\"lives\":3}"));
    EXPECT_EQ(record.lives, 3u);
    EXPECT_TRUE(CJsonSerializer::serialize(static_cast<const IJsonSerializable*>(nullptr)).isNull());
}

TEST(BKDataGameJsonTest, NewRecordHasTheNewPlayerDefaults) {
    BKDataGame record;
    EXPECT_EQ(record.uid, 0u);
    EXPECT_EQ(record.lives, 15u);
    EXPECT_EQ(record.characterID, 1u);
    EXPECT_EQ(record.motoID, 1u);
    EXPECT_EQ(record.nick, "Player");
    EXPECT_EQ(record.roles, std::vector<uint32_t>{1});
    EXPECT_EQ(record.motos, std::vector<uint32_t>{1});
    // JsonCpp keeps object members sorted by key, so the text is alphabetical and does not follow
    // the order of the fields.
    EXPECT_EQ(compact(CJsonSerializer::serialize(&record)),
              "{\"characterID\":1,\"lives\":15,\"motoID\":1,\"motos\":[1],\"nick\":\"Player\",\"roles\":[1],"
              "\"uid\":0}\n");
}

TEST(BKDataGameJsonTest, SavedValuesOverlayAndMissingKeysTakeTheirDefaults) {
    BKDataGame record;
    ASSERT_TRUE(CJsonSerializer::deserialize(
        &record,
        "{\"uid\":42,\"nick\":\"Ann\",\"characterID\":3,\"motoID\":2,\"roles\":[3,1,2],\"motos\":[]}"));
    EXPECT_EQ(record.uid, 42u);
    EXPECT_EQ(record.nick, "Ann");
    EXPECT_EQ(record.characterID, 3u);
    EXPECT_EQ(record.motoID, 2u);
    // A saved record without lives counts as full, not as a new player.
    EXPECT_EQ(record.lives, 10u);
    // The order of a saved list is kept, but an empty list falls back to the single id 1, so the
    // player always owns a character and a moto.
    EXPECT_EQ(record.roles, (std::vector<uint32_t>{3, 1, 2}));
    EXPECT_EQ(record.motos, std::vector<uint32_t>{1});
}

TEST(BKDataGameJsonTest, WrongTypesFallBackToEachKeysDefault) {
    // The first four texts are valid JSON without being objects, so the read succeeds and treats
    // the keys as missing. In the last two the keys exist with unsuitable values: "7" is not
    // converted to a number, and 1e20 does not fit 32 bits.
    const char* damaged[] = {
        "[1,2,3]",
        "\"text\"",
        "42",
        "null",
        "{\"uid\":\"7\",\"nick\":12,\"lives\":-3,\"motoID\":{},\"characterID\":[2],\"roles\":\"1\",\"motos\":"
        "7}",
        "{\"uid\":1e20,\"nick\":null,\"lives\":true,\"motoID\":null,\"characterID\":\"x\",\"roles\":{},"
        "\"motos\":null}",
    };
    for (const char* json : damaged) {
        BKDataGame record;
        // Values other than the defaults are set first, so a field that was merely left alone
        // would be noticed.
        record.uid = 9;
        record.nick = "Old";
        ASSERT_TRUE(CJsonSerializer::deserialize(&record, json)) << json;
        EXPECT_EQ(record.uid, 0u) << json;
        EXPECT_EQ(record.nick, "Player") << json;
        // The fallback for a saved record is 10 lives, not the 15 of a new player.
        EXPECT_EQ(record.lives, 10u) << json;
        EXPECT_EQ(record.motoID, 1u) << json;
        EXPECT_EQ(record.characterID, 1u) << json;
        EXPECT_EQ(record.roles, std::vector<uint32_t>{1}) << json;
        EXPECT_EQ(record.motos, std::vector<uint32_t>{1}) << json;
    }
}

TEST(BKDataChartboostJsonTest, ReadsBothValuesWithDefaults) {
    BKDataChartboost block;
    EXPECT_EQ(block.switches, 1u);
    EXPECT_FLOAT_EQ(block.frozenSwitches, 1.0f);
    ASSERT_TRUE(CJsonSerializer::deserialize(&block, "{\"switches\":0,\"frozenSwitches\":0.25}"));
    EXPECT_EQ(block.switches, 0u);
    EXPECT_FLOAT_EQ(block.frozenSwitches, 0.25f);
    // The block still holds 0 and 0.25 from the read before. Values of the wrong type bring back
    // the defaults of 1 and do not keep those.
    ASSERT_TRUE(CJsonSerializer::deserialize(&block, "{\"switches\":\"0\",\"frozenSwitches\":[]}"));
    EXPECT_EQ(block.switches, 1u);
    EXPECT_FLOAT_EQ(block.frozenSwitches, 1.0f);
    EXPECT_EQ(compact(CJsonSerializer::serialize(&block)), "{\"frozenSwitches\":1.0,\"switches\":1}\n");
}
