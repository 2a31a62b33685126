// The game killed (SIGKILL) in the middle of flushing, over and over: the next start finds the
// file of one whole flush, never a torn or mixed one, and never older than the last flush that
// finished before the kill.
#include <string>

#include "BKDataGame.h"
#include "DataFolderTest.h"
#include "FJsonSerializer.h"
#include "FlushLoopChild.h"
#include "engine/io/UserDefault.h"
#include "supports/SHUserDefault.h"

namespace {

using StoreCrashTest = DataFolderTest;

// Each test forks a child that flushes generations 1, 2, 3 and so on, kills it after a chosen
// number of reported flushes, and reads the file back in the parent. Each stored value is built
// from the generation number, so the reader takes that number from the file and rebuilds what the
// rest must be. All rounds of a test share one data folder, and each round waits for at least one
// finished flush before it kills.
const int kRounds = 24;
const int kKeys = 24;
const char* const kSalt = "reliability-salt";

// Every value of a generation names it, so a file mixing two flushes shows.
std::string valueFor(int generation, int key) {
    // With 24 keys the letters run from 'a' to 'x' without repeating, so a value stored under the
    // wrong key shows as well.
    return "generation " + std::to_string(generation) + " " +
           std::string(1000, static_cast<char>('a' + key % 26));
}

// Odd keys go in plainly and even keys through the salted wrapper, and the one flush at the end
// has to carry both kinds.
bool flushUserDefaults(int generation) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    SHSupports::SHUserDefault protectedStore(kSalt);
    for (int key = 0; key < kKeys; ++key) {
        const std::string name = "key" + std::to_string(key);
        if (key % 2)
            store->setStringForKey(name, valueFor(generation, key));
        else
            protectedStore.setStringForKey(name, valueFor(generation, key));
    }
    store->setIntegerForKey("generation", generation);
    return store->flush();
}

std::string nickFor(int generation) {
    return "player " + std::to_string(generation) + std::string(3000, 'n');
}

bool flushGameJson(int generation) {
    BKDataGame record;
    record.uid = static_cast<uint32_t>(generation);
    record.lives = static_cast<uint32_t>(generation);
    record.nick = nickFor(generation);
    record.roles.assign(300, static_cast<uint32_t>(generation));
    return record.flush();
}

TEST_F(StoreCrashTest, UserDefaultsAreWholeAfterAKillMidFlush) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int finished = 0;
        {
            FlushLoopChild child(&flushUserDefaults);
            ASSERT_TRUE(child.started());
            // Rounds 0 to 3 wait for 1, 2, 3 and 4 flushes, then the pattern repeats, so 24 rounds
            // use each count six times.
            finished = child.killAfter(1 + round % 4);
        }
        ASSERT_EQ(finished, 1 + round % 4) << "the child stopped flushing by itself";

        // The parent still holds what it read in the round before; without this it would compare
        // old memory instead of the file.
        restart();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        SHSupports::SHUserDefault protectedStore(kSalt);
        // The default of -1 makes a missing file or key fail the next check, since at least one
        // flush has finished.
        const int generation = store->getIntegerForKey("generation", -1);
        // The child may complete further flushes between its last report and the kill, so a newer
        // generation is as good as the reported one.
        EXPECT_GE(generation, finished);
        for (int key = 0; key < kKeys; ++key) {
            const std::string name = "key" + std::to_string(key);
            const std::string value =
                key % 2 ? store->getStringForKey(name) : protectedStore.getStringForKey(name);
            ASSERT_EQ(value, valueFor(generation, key)) << name;
        }
        // The file read as a store: nothing was set aside as corrupt.
        EXPECT_FALSE(std::filesystem::exists(userDefaultsPath() + ".corrupt"));
    }
}

TEST_F(StoreCrashTest, GameJsonIsWholeAfterAKillMidFlush) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int finished = 0;
        {
            FlushLoopChild child(&flushGameJson);
            ASSERT_TRUE(child.started());
            finished = child.killAfter(1 + round % 4);
        }
        ASSERT_EQ(finished, 1 + round % 4) << "the child stopped flushing by itself";

        BKDataGame record;
        // If reading left the uid untouched, this 0 would fail the comparison with the finished
        // count.
        record.uid = 0;
        ASSERT_TRUE(FJsonSerializer::deserialize(&record, "game.json")) << "game.json unreadable";
        EXPECT_GE(record.uid, static_cast<uint32_t>(finished));
        EXPECT_EQ(record.lives, record.uid);
        EXPECT_EQ(record.nick, nickFor(static_cast<int>(record.uid)));
        EXPECT_EQ(record.roles, std::vector<uint32_t>(300, record.uid));
    }
}

}  // namespace
