/*
 * Checks that a file written through AtomicFile appears under its name only when it is committed,
 * that a commit clears up after writers that have ended, and that failures are reported. The tests
 * list the whole temporary folder, so a stray temporary file shows up as well as wrong contents.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/io/AtomicFile.h"

using engine::AtomicFile;

namespace {
class AtomicFileTest : public EngineTest {
protected:
    // The directory iterator gives names in no fixed order, so a caller that expects several must
    // sort them.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tempDir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = tempDir_ + "/";
    }

    std::string dir_;
};
}  // namespace

TEST_F(AtomicFileTest, AnUnfinishedFileNeverReplacesTheOldOne) {
    std::string path = writeFile("game.json", "old contents");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write("new con", 7));
        EXPECT_EQ(readFile(path), "old contents") << "readers see the old file while the new one is written";
    }  // gone without commit, as when the writer dies
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"game.json"});

    AtomicFile file(path);
    ASSERT_TRUE(file.write("new contents", 12));
    // The file object is still in scope during the checks below, so it is the commit that replaces
    // the old file, not the destructor.
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readFile(path), "new contents");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"game.json"});
}

TEST_F(AtomicFileTest, ACommitRemovesWhatWritersThatDiedMidWriteLeft) {
    // A process that has ended: its id names no one now.
    pid_t dead = fork();
    // The child leaves with _exit so that it runs none of the exit handlers it inherited from the
    // test process.
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an ended child still occupies its process id and would look alive.
    waitpid(dead, nullptr, 0);
    const std::string deadTemp = "game.json.tmp-" + std::to_string(dead) + "-3";
    const std::string liveTemp = "game.json.tmp-" + std::to_string(getppid()) + "-1";
    const std::string otherFile = "other.json.tmp-" + std::to_string(dead) + "-1";
    // Only the first of these may go. The others belong to a running process (the parent of this
    // one), to another target file, or carry no numeric process id.
    for (const std::string& name : {deadTemp, liveTemp, otherFile, std::string("game.json.tmp-x-1")})
        writeFile(name, "half");

    ASSERT_TRUE(AtomicFile::writeFile(dir_ + "game.json", "whole", 5));
    std::vector<std::string> left = filesInDir();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"game.json", "game.json.tmp-x-1", liveTemp, otherFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST_F(AtomicFileTest, AFileThatCannotBeCreatedReportsFailure) {
    // Missing parent folders are not created, so this write fails, while writing zero bytes is a
    // valid write.
    EXPECT_FALSE(AtomicFile::writeFile(dir_ + "missing/folder/file", "x", 1));
    EXPECT_FALSE(AtomicFile::writeFile("", "x", 1));
    EXPECT_TRUE(AtomicFile::writeFile(dir_ + "empty", "", 0));
    EXPECT_EQ(readFile(dir_ + "empty"), "");
}
