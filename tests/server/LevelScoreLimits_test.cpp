/*
 * Checks how the highest possible score of a level is worked out from the elements in its XML and
 * how a whole folder of levels becomes a map from level number to limit. The level() helper builds
 * the input for both tests, first as a string, then as files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LevelScoreLimits.h"
#include "TempDirectory.h"

using gameserver::LevelScoreLimits;

namespace {

// A level file holding elements with the given ids.
std::string level(const std::vector<std::string>& ids) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>element</key><array>";
    for (const std::string& id : ids) {
        // Ids go in unescaped, so they must be free of markup characters.
        text += "<dict><key>id</key><string>" + id +
                "</string><key>px</key><string>1</string><key>py</key><string>2</string></dict>";
    }
    return text + "</array></dict></plist>";
}

}  // namespace

TEST(LevelScoreLimits, CountsEnemiesCompanionsAndWeapons) {
    // The character, two darts, a strong cage, a shield bearer, a glass pane.
    EXPECT_EQ(LevelScoreLimits::maximumOf(level({"01", "020", "021", "051", "0610", "0300"})),
              2 * 1000u + 2000u + 3000u);
    EXPECT_EQ(LevelScoreLimits::maximumOf(level({"01"})), 0u);
    EXPECT_FALSE(LevelScoreLimits::maximumOf("<plist><dict></dict></plist>"));
    EXPECT_FALSE(LevelScoreLimits::maximumOf("not xml"));
}

TEST(LevelScoreLimits, ReadsAFolderByTheLevelNumbersTheGameSends) {
    TempDirectory dir;
    // The unnamed stream closes at the end of the statement, so the text is on disk before load()
    // reads it.
    std::ofstream(dir.file("level000.plist")) << level({"01", "020", "050"});
    std::ofstream(dir.file("level359.plist")) << level({"01", "060"});
    std::ofstream(dir.file("solutions.json")) << "{}";
    std::ofstream(dir.file("README.md")) << "# Levels";
    std::string error;
    auto limits = LevelScoreLimits::load(dir.file(""), error);
    ASSERT_TRUE(limits) << error;
    // Both keys fit first digit plus one, then last two digits plus one: 359 gives 4 and 060.
    EXPECT_EQ(*limits, (std::map<uint32_t, uint32_t>{{1001, 3000}, {4060, 3000}}));

    // One unreadable level fails the whole load, although two good ones remain.
    std::ofstream(dir.file("level001.plist")) << "broken";
    EXPECT_FALSE(LevelScoreLimits::load(dir.file(""), error));
    EXPECT_NE(error.find("level001.plist"), std::string::npos) << error;
    EXPECT_FALSE(LevelScoreLimits::load(dir.file("missing"), error));
    TempDirectory empty;
    EXPECT_FALSE(LevelScoreLimits::load(empty.file(""), error));
    EXPECT_NE(error.find("no level files"), std::string::npos) << error;
}
