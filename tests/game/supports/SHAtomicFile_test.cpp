/*
 * Checks that a write-then-commit file replaces its target only on commit. The first test leaves
 * one writer's scope without committing, then commits a second, and lists the folder after both so
 * that a leftover temporary file would show.
 */
#include "game/supports/SupportTest.h"
#include "supports/SHAtomicFile.h"

using SHSupports::SHAtomicFile;

namespace {
class SHAtomicFileTest : public SupportTest {};
}  // namespace

TEST_F(SHAtomicFileTest, AnUnfinishedFileNeverReplacesTheOldOne) {
    std::string path = writeFile("game.json", "old contents");
    {
        SHAtomicFile file(path);
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write("new con", 7));
        EXPECT_EQ(readFile(path), "old contents") << "readers see the old file while the new one is written";
    }  // gone without commit, as when the writer dies
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"game.json"});

    SHAtomicFile file(path);
    ASSERT_TRUE(file.write("new contents", 12));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readFile(path), "new contents");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"game.json"});
}

TEST_F(SHAtomicFileTest, AFileThatCannotBeCreatedReportsFailure) {
    EXPECT_FALSE(SHAtomicFile::writeFile(dir_ + "missing/folder/file", "x", 1));
    EXPECT_FALSE(SHAtomicFile::writeFile("", "x", 1));
    // Zero bytes is a valid write: it succeeds and leaves an existing, empty file, while an absent
    // folder or an empty path gives false.
    EXPECT_TRUE(SHAtomicFile::writeFile(dir_ + "empty", "", 0));
    EXPECT_EQ(readFile(dir_ + "empty"), "");
}
