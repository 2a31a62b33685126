// A data folder that cannot be written (read-only, or full) while the stores flush: the flush
// says it failed, the file of the last good flush stays whole, nothing is left behind, and the
// game goes on with its values in memory until a later flush can write them.
#include <memory>
#include <optional>

#include "BKDataGame.h"
#include "DataFolderTest.h"
#include "FullDisk.h"
#include "ReadOnlyFolder.h"
#include "engine/io/UserDefault.h"
#include "supports/SHUserDefault.h"

namespace {

enum class Fault { ReadOnly, Full };

// The fault for as long as the object lives.
class FaultScope {
public:
    FaultScope(Fault fault, const std::string& folder) {
        // A few bytes fit, never a whole store file.
        if (fault == Fault::Full)
            full_.emplace(16);
        else
            readOnly_.emplace(folder);
    }
    bool ok() const { return full_ ? full_->ok() : readOnly_->ok(); }

private:
    std::optional<FullDisk> full_;
    std::optional<ReadOnlyFolder> readOnly_;
};

class StoreFaultTest : public DataFolderTest, public ::testing::WithParamInterface<Fault> {};

const std::string kPayload(4096, 'p');

TEST_P(StoreFaultTest, UserDefaultsKeepTheLastGoodFile) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    SHSupports::SHUserDefault protectedStore("reliability-salt");
    store->setIntegerForKey("lives", 5);
    store->setStringForKey("payload", kPayload);
    protectedStore.setIntegerForKey("best", 1200);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(userDefaultsPath());
    const auto namesBefore = folderNames();

    store->setIntegerForKey("lives", 4);
    protectedStore.setIntegerForKey("best", 1500);
    {
        FaultScope fault(GetParam(), dataDir);
        if (!fault.ok()) GTEST_SKIP() << "this machine cannot make the data folder unwritable";
        EXPECT_FALSE(store->flush());
        // The game carries on with what it holds.
        EXPECT_EQ(store->getIntegerForKey("lives"), 4);
        EXPECT_EQ(protectedStore.getIntegerForKey("best"), 1500);
    }
    EXPECT_EQ(readFile(userDefaultsPath()), before);
    EXPECT_EQ(folderNames(), namesBefore);

    // Killed now, the game would start from the last good flush...
    restart();
    EXPECT_EQ(store->getIntegerForKey("lives"), 5);
    EXPECT_EQ(protectedStore.getIntegerForKey("best"), 1200);
    EXPECT_EQ(store->getStringForKey("payload"), kPayload);

    // ...and once the folder can be written again, flushing works as before.
    store->setIntegerForKey("lives", 3);
    ASSERT_TRUE(store->flush());
    restart();
    EXPECT_EQ(store->getIntegerForKey("lives"), 3);
    EXPECT_FALSE(std::filesystem::exists(userDefaultsPath() + ".corrupt"));
}

TEST_P(StoreFaultTest, GameJsonKeepsTheLastGoodRecord) {
    BKDataGame record;
    record.uid = 77;
    record.lives = 5;
    record.nick = "ann";
    ASSERT_TRUE(record.flush());
    const std::string before = readFile(gameJsonPath());
    ASSERT_FALSE(before.empty());
    const auto namesBefore = folderNames();

    record.lives = 2;
    {
        FaultScope fault(GetParam(), dataDir);
        if (!fault.ok()) GTEST_SKIP() << "this machine cannot make the data folder unwritable";
        EXPECT_FALSE(record.flush());
        // Reading is unaffected: a restart now finds the old record.
        EXPECT_EQ(BKDataGame::load().lives, 5u);
    }
    EXPECT_EQ(readFile(gameJsonPath()), before);
    EXPECT_EQ(folderNames(), namesBefore);

    ASSERT_TRUE(record.flush());
    const BKDataGame loaded = BKDataGame::load();
    EXPECT_EQ(loaded.lives, 2u);
    EXPECT_EQ(loaded.uid, 77u);
    EXPECT_EQ(loaded.nick, "ann");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::Values(Fault::ReadOnly, Fault::Full),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return info.param == Fault::ReadOnly ? "ReadOnlyFolder" : "FullDisk";
                         });

}  // namespace
