/*
 * Exercises the key-value store through its file. Tests set values, flush them, then drop
 * everything held in memory and read again, so that what comes back can only come from disk.
 * Others look at the file itself: its inode shows whether a flush replaced it, and a switch in
 * FileUtils makes a write fail halfway. Values set without a flush do not survive a restart.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "EngineTest.h"

using namespace engine;

namespace {

class UserDefaultTest : public EngineTest {
protected:
    UserDefault* store() { return UserDefault::getInstance(); }
    std::string storePath() const { return tempDir_ + "/UserDefault.xml"; }
    // As after a restart of the game: nothing in memory, the file read again.
    void restart() { store()->resetForTests(); }
};

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    EXPECT_EQ(store()->getIntegerForKey("SANDBOX_LIVES", 15), 15);
    store()->setIntegerForKey("SANDBOX_LIVES", 9);
    store()->setBoolForKey("music", false);
    store()->setFloatForKey("volume", 0.25f);
    // The fraction is an eighth, which a double holds exactly, so the comparison is exact. Text
    // with too few digits would lose it.
    store()->setDoubleForKey("time", 1766451000.125);
    store()->setStringForKey("nick", "Zoë <&> \"x\"");
    // The length of 6 takes in the literal's closing zero byte. The value thus holds a zero, a
    // control character and a carriage return, none of which XML text carries unchanged.
    store()->setStringForKey("odd\nkey", std::string("a\x01\r\nb", 6));
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(store()->getFilePath(), storePath());

    restart();
    // The default differs from the stored value, here and in the next line, so a lost key could
    // not pass unnoticed.
    EXPECT_EQ(store()->getIntegerForKey("SANDBOX_LIVES", 15), 9);
    EXPECT_FALSE(store()->getBoolForKey("music", true));
    EXPECT_EQ(store()->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(store()->getDoubleForKey("time"), 1766451000.125);
    EXPECT_EQ(store()->getStringForKey("nick"), "Zoë <&> \"x\"");
    EXPECT_EQ(store()->getStringForKey("odd\nkey"), std::string("a\x01\r\nb", 6));
    EXPECT_EQ(store()->getStringForKey("missing", "dflt"), "dflt");
}

TEST_F(UserDefaultTest, UnflushedValuesAreLostOnRestart) {
    store()->setIntegerForKey("a", 1);
    store()->flush();
    store()->setIntegerForKey("a", 2);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("a"), 1);
}

// Every flush replaces the file (a new inode) only when a value changed; a failed one is tried
// again by the next flush.
TEST_F(UserDefaultTest, AFlushWritesOnlyWhenSomethingChanged) {
    // Returns 0 when the file cannot be examined, which the first use below rules out.
    const auto inode = [this]() -> ino_t {
        struct stat info {};
        return ::stat(storePath().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    store()->setIntegerForKey("level", 3);
    ASSERT_TRUE(store()->flush());
    const auto first = inode();
    ASSERT_NE(first, 0u);

    store()->setIntegerForKey("level", 3);  // the same value again
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(inode(), first);

    store()->setIntegerForKey("level", 4);
    FileUtils::getInstance()->setInterruptWritesForTests(true);
    EXPECT_FALSE(store()->flush());
    FileUtils::getInstance()->setInterruptWritesForTests(false);
    // Nothing is set between the failed flush and this one. The change to 4 must have stayed
    // pending, or the file would not be replaced.
    ASSERT_TRUE(store()->flush());
    const auto second = inode();
    EXPECT_NE(second, first);

    // Removing a key that is not there changes nothing, so the file keeps its inode.
    store()->removeKey("absent");
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(inode(), second);
    store()->removeKey("level");
    ASSERT_TRUE(store()->flush());
    EXPECT_NE(inode(), second);
    restart();
    EXPECT_FALSE(store()->hasKey("level"));
}

TEST_F(UserDefaultTest, AnInterruptedWriteLeavesThePreviousFileWhole) {
    store()->setStringForKey("level0101", "3");
    ASSERT_TRUE(store()->flush());
    std::string before = readFile(storePath());

    store()->setStringForKey("level0101", "1");
    store()->setStringForKey("level0102", "2");
    FileUtils::getInstance()->setInterruptWritesForTests(true);
    EXPECT_FALSE(store()->flush());
    // Switched off at once, as the FileUtils instance is shared and later flushes would fail too.
    FileUtils::getInstance()->setInterruptWritesForTests(false);
    EXPECT_EQ(readFile(storePath()), before);

    restart();
    // The restart discards the unsaved "1" as well; the old file is all that counts.
    EXPECT_EQ(store()->getStringForKey("level0101"), "3");
    EXPECT_FALSE(store()->hasKey("level0102"));
}

TEST_F(UserDefaultTest, CorruptFilesAreSetAsideAndTheStoreKeepsWorking) {
    // Broken markup counts as corrupt, and so does well-formed XML with a different root element.
    const char* corrupt[] = {"<userDefaultRoot><entry key=\"a\">1</entr", "garbage", "", "<other/>"};
    for (const char* contents : corrupt) {
        writeFile("UserDefault.xml", contents);
        restart();
        // The first sample does contain an entry for a with the value 1. Nothing is salvaged from
        // it: the caller gets the default.
        EXPECT_EQ(store()->getIntegerForKey("a", 7), 7) << contents;
        // The set-aside copy is byte for byte the bad file, and each round replaces the copy of
        // the round before.
        EXPECT_EQ(readFile(storePath() + ".corrupt"), contents);
        store()->setIntegerForKey("a", 5);
        EXPECT_TRUE(store()->flush());
        restart();
        EXPECT_EQ(store()->getIntegerForKey("a"), 5);
    }
}

TEST_F(UserDefaultTest, NumbersReadWithTheEnginesLooseRules) {
    store()->setStringForKey("n", "42abc");
    store()->setStringForKey("word", "abc");
    store()->setStringForKey("yes", "1");
    EXPECT_EQ(store()->getIntegerForKey("n"), 42);
    // The default of 9 is for absent keys only. A value that is present but does not start with a
    // number reads as 0.
    EXPECT_EQ(store()->getIntegerForKey("word", 9), 0);
    EXPECT_TRUE(store()->getBoolForKey("yes"));
}

TEST_F(UserDefaultTest, AChosenFileIsUsedInsteadOfTheDefault) {
    std::string path = tempDir_ + "/other/store.xml";
    store()->setFilePath(path);
    store()->setIntegerForKey("x", 3);
    // The test does not create the folder "other" itself; the flush has to succeed all the same.
    ASSERT_TRUE(store()->flush());
    EXPECT_FALSE(readFile(path).empty());
    store()->setFilePath(path);
    EXPECT_EQ(store()->getIntegerForKey("x"), 3);
}

}  // namespace
