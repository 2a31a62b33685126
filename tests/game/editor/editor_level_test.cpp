// The editor's level document: shipped levels open and save byte for byte, bad files are refused
// with a reason and leave the document as it was, and the weapon list keeps the other elements.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Editor/CNEditorLevel.h"
#include "ReadFile.h"

namespace {

using testfiles::readFile;

// Runs CNEditorLevel over the shipped level files and over small property lists built in memory.
// Loading goes from text to a list of elements with an id, a position and an angle; saving goes
// back to text, which must match the shipped files exactly. A refused text has to give a reason
// and leave the elements alone. The last test edits the weapons, which are ordinary elements of
// the same list whose ids start with "02".
std::string levelsDir() {
    return std::string(VEXMOOR_SOURCE_DIR) + "/content/levels";
}

// Puts the entries into the smallest document with an "element" list. An empty argument gives a
// valid list without elements.
std::string wrap(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>element</key>\n"
           "<array>\n" +
           entries + "</array>\n</dict>\n</plist>\n";
}

// Numbers are passed as text so that a test can also write values such as "4a" that are no
// numbers.
std::string entry(const std::string& id, const std::string& px, const std::string& py,
                  const std::string& angle) {
    return "<dict><key>id</key><string>" + id + "</string><key>px</key><string>" + px +
           "</string><key>py</key><string>" + py + "</string><key>angle</key><string>" + angle +
           "</string></dict>\n";
}

}  // namespace

TEST(EditorLevel, EveryShippedLevelSavesByteForByte) {
    DIR* dir = opendir(levelsDir().c_str());
    ASSERT_NE(dir, nullptr);
    int checked = 0;
    while (dirent* item = readdir(dir)) {
        const std::string name = item->d_name;
        // The length is checked first because size() - 6 is unsigned; for a shorter name, such as
        // ".", it would wrap and compare() would throw.
        if (name.size() < 6 || name.compare(name.size() - 6, 6, ".plist") != 0) continue;
        const std::string path = levelsDir() + "/" + name;
        CNEditorLevel level;
        std::string error;
        ASSERT_TRUE(level.load(path, &error)) << error;
        EXPECT_EQ(level.toText(), readFile(path)) << name;
        ++checked;
    }
    closedir(dir);
    // Without this an empty folder would pass, since the loop would have compared nothing.
    EXPECT_GT(checked, 0);
}

TEST(EditorLevel, SavedFileOpensToTheSameElements) {
    CNEditorLevel level;
    // The ids differ in length and have leading zeros, so they must survive as text; the negative
    // angle must keep its sign.
    level.elements() = {{"01", 48, 70, 0}, {"0300", 200, 120, -90}, {"050", 300, 120, 0}, {"020", 0, 0, 0}};
    const std::string path = testing::TempDir() + "editor_saved.plist";
    std::string error;
    ASSERT_TRUE(level.save(path, &error)) << error;
    CNEditorLevel again;
    ASSERT_TRUE(again.load(path, &error)) << error;
    EXPECT_EQ(again, level);
    unlink(path.c_str());
}

TEST(EditorLevel, BadFilesAreRefusedWithAReasonAndChangeNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is only a part of the message to look for. Elements are counted from 1, so the
    // bad id after a good entry is reported as element 2. A number out of range gets the same
    // reason as one with a letter in it.
    const Case cases[] = {
        {"not a plist", "hello", "no property list"},
        {"no element list", wrap("").replace(wrap("").find("element"), 7, "elements"), "no \"element\" list"},
        {"entry no dictionary", wrap("<string>01</string>\n"), "element 1: not a dictionary"},
        {"unknown type", wrap(entry("01", "1", "1", "0") + entry("11", "1", "1", "0")), "element 2: \"11\""},
        {"code with a letter", wrap(entry("03x0", "1", "1", "0")), "is no element code"},
        {"code too short", wrap(entry("0", "1", "1", "0")), "is no element code"},
        {"barrier variant outside the table", wrap(entry("0309", "1", "1", "0")), "is no element code"},
        {"position not a number", wrap(entry("01", "4a", "1", "0")), "\"px\" is not a whole number"},
        {"missing angle",
         wrap("<dict><key>id</key><string>07</string><key>px</key><string>1</string>"
              "<key>py</key><string>1</string></dict>\n"),
         "\"angle\" is not a whole number"},
        {"huge number", wrap(entry("07", "1", "99999999", "0")), "\"py\" is not a whole number"},
    };
    for (const Case& c : cases) {
        CNEditorLevel level;
        // The document starts with one element, so a parse that cleared or partly filled the list
        // before failing would show up in the comparison.
        level.elements() = {{"07", 10, 20, 0}};
        const CNEditorLevel before = level;
        std::string error;
        EXPECT_FALSE(level.parse(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(level, before) << c.what;
    }
}

TEST(EditorLevel, AMissingFileNamesItself) {
    CNEditorLevel level;
    std::string error;
    EXPECT_FALSE(level.load("/nonexistent/level.plist", &error));
    EXPECT_EQ(error, "/nonexistent/level.plist: cannot be read");
}

TEST(EditorLevel, WeaponListReplacesOnlyTheWeapons) {
    CNEditorLevel level;
    level.elements() = {{"01", 48, 70, 0}, {"020", 0, 0, 0}, {"050", 300, 120, 0}, {"021", 0, 0, 0}};
    // The weapons sit at index 1 and 3. The new ones go in together where the first one was,
    // giving 01, 022, 022, 023, 050: two other elements kept in order plus three weapons.
    level.setWeaponKinds({2, 2, 3});
    EXPECT_EQ(level.weaponKinds(), (std::vector<int>{2, 2, 3}));
    ASSERT_EQ(level.elements().size(), 5u);
    EXPECT_EQ(level.elements()[0].id, "01");
    EXPECT_EQ(level.elements()[1].id, "022");
    EXPECT_EQ(level.elements()[4].id, "050");
    level.setWeaponKinds({});
    EXPECT_EQ(level.weaponCount(), 0u);
    // No weapon is left to mark a place, so the new one is added at the end of the list.
    level.setWeaponKinds({1});
    EXPECT_EQ(level.elements().back().id, "021");
}
