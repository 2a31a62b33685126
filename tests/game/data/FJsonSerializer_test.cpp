// The player record and the configuration block as encrypted cache files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BKDataChartboost.h"
#include "BKDataGame.h"
#include "DataFolder.h"
#include "FJsonSerializer.h"
#include "supports/SHCacheManager.h"

namespace {

// Saves and loads the player record and the configuration block through the cache manager, then
// inspects the files themselves. flush() turns a record into compact JSON and stores it encrypted;
// load() starts from new-player defaults and lays the file over them if it decrypts and parses.
// The two helpers show both sides of a file, its raw bytes and its decrypted text. The fixture
// gives each test its own folder, so a file exists only after the test has written it.
std::string rawFile(const std::string& key) {
    std::ifstream in(SHSupports::SHCacheManager::shareManager()->fullFilePathForURL(key), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string decrypted(const std::string& key) {
    std::string text;
    SHSupports::SHCacheManager::shareManager()->getDataForKey(key, text, true);
    return text;
}

class FJsonSerializerTest : public ::testing::Test {
protected:
    DataFolder folder;
};

}  // namespace

TEST_F(FJsonSerializerTest, FirstStartHasTheNewPlayerDefaults) {
    BKDataGame record = BKDataGame::load();
    EXPECT_EQ(record.uid, 0u);
    EXPECT_EQ(record.lives, 15u);
    EXPECT_EQ(record.characterID, 1u);
    EXPECT_EQ(record.nick, "Player");
    EXPECT_EQ(record.roles, std::vector<uint32_t>{1});
    EXPECT_EQ(record.motos, std::vector<uint32_t>{1});
    // Loading does not create the file, so a direct read still reports that there is none.
    EXPECT_FALSE(FJsonSerializer::deserialize(&record, "game.json"));
}

TEST_F(FJsonSerializerTest, NewPlayerFileIsEncryptedCompactJson) {
    ASSERT_TRUE(BKDataGame().flush());
    std::string raw = rawFile("game.json");
    ASSERT_FALSE(raw.empty());
    // The nick would be visible in plain JSON, so its absence from the raw bytes shows that the
    // text was encrypted.
    EXPECT_EQ(raw.find("Player"), std::string::npos);
    EXPECT_EQ(decrypted("game.json"),
              "{\"characterID\":1,\"lives\":15,\"motoID\":1,\"motos\":[1],\"nick\":\"Player\",\"roles\":[1],"
              "\"uid\":0}\n");
}

TEST_F(FJsonSerializerTest, SavedRecordReadsBack) {
    BKDataGame record;
    record.uid = 77;
    record.nick = "Ann";
    record.lives = 4;
    record.characterID = 2;
    record.roles = {3, 1, 2};
    ASSERT_TRUE(record.flush());
    BKDataGame loaded = BKDataGame::load();
    EXPECT_EQ(loaded.uid, 77u);
    EXPECT_EQ(loaded.nick, "Ann");
    EXPECT_EQ(loaded.lives, 4u);
    EXPECT_EQ(loaded.characterID, 2u);
    EXPECT_EQ(loaded.roles, (std::vector<uint32_t>{3, 1, 2}));
}

TEST_F(FJsonSerializerTest, FileWithoutLivesGivesFullLivesAndEmptyRolesGiveOne) {
    auto* cache = SHSupports::SHCacheManager::shareManager();
    // Written straight through the cache, because flush() writes all keys and could not produce a
    // record without lives.
    ASSERT_TRUE(cache->writeDataForKey("game.json", std::string("{\"uid\":5,\"roles\":[]}\n"), true));
    BKDataGame record = BKDataGame::load();
    EXPECT_EQ(record.uid, 5u);
    EXPECT_EQ(record.lives, 10u);
    EXPECT_EQ(record.roles, std::vector<uint32_t>{1});
}

TEST_F(FJsonSerializerTest, DamagedFileKeepsDefaultsAndNextFlushOverwritesIt) {
    auto* cache = SHSupports::SHCacheManager::shareManager();
    const std::string damaged[] = {
        std::string("{\"lives\":3,"),  // truncated JSON, encrypted
        std::string("\x13\x37garbage that is no cipher text"),
    };
    for (size_t i = 0; i < std::size(damaged); ++i) {
        // Only the first text is encrypted, so it decrypts well and then fails as JSON. The second
        // is stored as it is and fails as cipher text.
        ASSERT_TRUE(cache->writeDataForKey("game.json", damaged[i], i == 0));
        BKDataGame record = BKDataGame::load();
        // Nothing was parsed, so the new-player value of 15 remains. The 10 for a missing key
        // applies only to a file that could be read.
        EXPECT_EQ(record.lives, 15u) << i;
        EXPECT_EQ(record.nick, "Player") << i;
        // 6 differs from both defaults, so reading it back proves that the damaged file was really
        // replaced.
        record.lives = 6;
        ASSERT_TRUE(record.flush());
        EXPECT_EQ(BKDataGame::load().lives, 6u) << i;
    }
}

TEST_F(FJsonSerializerTest, ChartboostBlockRoundTrips) {
    EXPECT_EQ(BKDataChartboost::load().switches, 1u);
    BKDataChartboost block;
    block.switches = 0;
    // 0.5 has an exact binary form, so the saved text is short and predictable.
    block.frozenSwitches = 0.5f;
    ASSERT_TRUE(block.flush());
    BKDataChartboost loaded = BKDataChartboost::load();
    EXPECT_EQ(loaded.switches, 0u);
    EXPECT_FLOAT_EQ(loaded.frozenSwitches, 0.5f);
    EXPECT_EQ(decrypted("chartboost.json"), "{\"frozenSwitches\":0.5,\"switches\":0}\n");
}

TEST_F(FJsonSerializerTest, NothingToWriteLeavesTheFile) {
    ASSERT_TRUE(BKDataGame().flush());
    EXPECT_FALSE(FJsonSerializer::serialize(nullptr, "game.json"));
    EXPECT_EQ(BKDataGame::load().lives, 15u);
}
