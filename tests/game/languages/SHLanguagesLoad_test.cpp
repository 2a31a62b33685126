// Choosing and reading the language file, and the localised picture names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/runtime/Device.h"
#include "supports/SHLanguages.h"

namespace {

namespace fs = std::filesystem;

// Runs SHLanguages against small files in a temporary folder, to test the choice of file, the
// lookup of keys and the language variants of pictures. A test writes its files first and then
// calls load, because the table is read at that moment. FileUtils, Device and the current
// SHLanguages object are shared by the process, so the fixture clears them after each test.
class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace("vexmoor-languages");
        // A fatal failure in SetUp skips the test body, so no test runs without its folder.
        ASSERT_TRUE(folder->isMade());
        root = folder->directory();
        files()->reset();
        files()->setPopupNotify(false);
        files()->setResourceRoot(root.string());
        files()->setResourceDirectory("iphone");
        // Drops a table left by an earlier test, so that the next curLanguages call starts from
        // the paths set above.
        SHLanguages::purgeCurLanguages();
    }
    void TearDown() override {
        SHLanguages::purgeCurLanguages();
        engine::Device::setCurrentLanguage("");
        // Lets go of the paths into the folder before the folder object is destroyed.
        files()->reset();
        folder.reset();
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    void write(const std::string& name, const std::string& text) {
        const fs::path path = root / name;
        // Needed for names such as "iphone/help/help.png", and for the root itself once a test has
        // removed it.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        // The temporary stream was closed at the end of the statement above, so the file is
        // complete. Cached lookups are dropped because they may date from before it was written.
        files()->purgeCachedEntries();
    }

    // The table for a language number, read afresh.
    SHLanguages* load(int type) {
        SHLanguages* languages = SHLanguages::curLanguages();
        languages->setLanguageType(type);
        return languages;
    }

    // An optional, so that the folder is made in SetUp and destroyed at a chosen point in
    // TearDown.
    std::optional<engine::TemporaryFolder> folder;
    fs::path root;
};

TEST_F(LanguagesTest, LooksUpKeysAndFallsBackToTheKey) {
    write("en.string", "\"Play\" = \"Jouer\";\n");
    SHLanguages* languages = load(SHLanguages::kEnglish);
    EXPECT_EQ(languages->valueForString("Play"), "Jouer");
    EXPECT_EQ(languages->valueForString("Quit"), "Quit");
}

// No file is written, so "Quit" has no entry and the key itself is returned. The result must not
// refer to the caller's string, which is changed and then destroyed before the text is read.
TEST_F(LanguagesTest, TheMissingKeyTextOutlivesTheArgument) {
    SHLanguages* languages = load(SHLanguages::kEnglish);
    const std::string* text;
    {
        std::string key = "Quit";
        text = &languages->valueForString(key);
        key = "changed";
    }
    EXPECT_EQ(*text, "Quit");
}

TEST_F(LanguagesTest, ChoosesTheFileByLanguageAndFallsBackToEnglish) {
    struct Case {
        const char* name;
        int type;
        const char* zh;  // contents of zh.string, or null for no file
        const char* expected;
    };
    for (const Case& c : {
             Case{"chinese", SHLanguages::kChinese, "\"OK\" = \"确定\";", "确定"},
             Case{"chinese file missing", SHLanguages::kChinese, nullptr, "Okay"},
             Case{"chinese file empty", SHLanguages::kChinese, "", "Okay"},
             Case{"japanese", SHLanguages::kJapanese, nullptr, "OK ja"},
             Case{"korean", SHLanguages::kKorean, nullptr, "OK ko"},
             Case{"other language is english", 5, "\"OK\" = \"确定\";", "Okay"},
         }) {
        // Removes the zh.string of the round before, which would otherwise answer in "chinese file
        // missing".
        fs::remove_all(root);
        write("en.string", "\"OK\" = \"Okay\";");
        write("ja.string", "\"OK\" = \"OK ja\";");
        write("ko.string", "\"OK\" = \"OK ko\";");
        // An empty string is not null, so "chinese file empty" does get a file, of zero length.
        if (c.zh) write("zh.string", c.zh);
        // The first three rounds ask for the same number, so setLanguageType has to read the files
        // again even when the number does not change.
        SHLanguages* languages = load(c.type);
        EXPECT_EQ(languages->valueForString("OK"), c.expected) << c.name;
        // The number asked for is kept even when the English text is used, so 5 stays 5.
        EXPECT_EQ(languages->getLanguageType(), c.type) << c.name;
    }
}

TEST_F(LanguagesTest, WithoutAnyFileEveryKeyIsItsOwnText) {
    SHLanguages* languages = load(SHLanguages::kChinese);
    EXPECT_EQ(languages->size(), 0u);
    EXPECT_EQ(languages->valueForString("Start"), "Start");
}

TEST_F(LanguagesTest, ReadsTheFileAtTheRootNotInThePictureDirectory) {
    write("en.string", "\"OK\" = \"root\";");
    write("iphone/en.string", "\"OK\" = \"pictures\";");
    EXPECT_EQ(load(SHLanguages::kEnglish)->valueForString("OK"), "root");
    // Reading from the root must leave the picture directory as SetUp set it.
    EXPECT_EQ(files()->getResourceDirectory(), "iphone");
}

TEST_F(LanguagesTest, TakesTheLanguageFromTheEngine) {
    write("en.string", "\"OK\" = \"Okay\";");
    write("ja.string", "\"OK\" = \"はい\";");
    // Set before the test's first curLanguages call, as the new object takes its language from the
    // device.
    engine::Device::setCurrentLanguage("ja");
    SHLanguages* languages = SHLanguages::curLanguages();
    EXPECT_EQ(languages->getLanguageType(), SHLanguages::kJapanese);
    EXPECT_EQ(languages->valueForString("OK"), "はい");

    engine::Device::setCurrentLanguage("fr");
    // reload takes the device's language again, and "fr" maps to English.
    languages->reload();
    EXPECT_EQ(languages->getLanguageType(), SHLanguages::kEnglish);
    EXPECT_EQ(languages->valueForString("OK"), "Okay");
}

TEST(SHLanguagesCodes, MapsLanguageCodesToNumbers) {
    struct Case {
        const char* code;
        int type;
    };
    // Letter case and whatever follows '_' or '-' make no difference, but the language part must
    // match as a whole, so "jav" is not "ja". Unknown and empty codes give 0, English.
    for (const Case& c : {Case{"ja", 1}, Case{"ja_JP.UTF-8", 1}, Case{"zh", 2}, Case{"zh-Hans", 2},
                          Case{"ZH_TW", 2}, Case{"ko", 8}, Case{"ko_KR", 8}, Case{"en", 0}, Case{"fr", 0},
                          Case{"", 0}, Case{"C", 0}, Case{"jav", 0}}) {
        EXPECT_EQ(SHLanguages::languageTypeForCode(c.code), c.type) << c.code;
    }
}

TEST_F(LanguagesTest, PicturesWithTextHaveLanguageVariants) {
    write("iphone/help/help.png", "english picture");
    write("iphone/help/help-zh.png", "chinese picture");
    write("iphone/help/help-ja.png", "japanese picture");
    write("iphone/help/help-ko.png", "korean picture");
    write("iphone/gongyong/music.png", "english picture");
    write("iphone/gongyong/music-zh.png", "");
    // Names are relative to the "iphone" directory set in SetUp. A variant that is found comes
    // back as a full path; without one the name is returned as given.
    const std::string zhHelp = files()->fullPathForFilename("help/help-zh.png");
    const std::string jaHelp = files()->fullPathForFilename("help/help-ja.png");
    const std::string koHelp = files()->fullPathForFilename("help/help-ko.png");
    ASSERT_FALSE(zhHelp.empty());

    struct Case {
        int type;
        std::string name;
        std::string expected;
    };
    // The language goes before the extension, so help/help.png becomes help/help-zh.png for
    // Chinese.
    for (const Case& c : {
             Case{SHLanguages::kChinese, "help/help.png", zhHelp},
             Case{SHLanguages::kJapanese, "help/help.png", jaHelp},
             Case{SHLanguages::kKorean, "help/help.png", koHelp},
             Case{SHLanguages::kKorean, "finish/finish_win.png", "finish/finish_win.png"},  // no variant
             Case{SHLanguages::kEnglish, "help/help.png", "help/help.png"},
             Case{SHLanguages::kChinese, "finish/finish_win.png", "finish/finish_win.png"},  // no variant
             Case{SHLanguages::kChinese, "gongyong/music.png", "gongyong/music.png"},        // empty variant
             Case{SHLanguages::kChinese, "help/help", "help/help"},                          // no extension
         }) {
        EXPECT_EQ(load(c.type)->valueForFile(c.name), c.expected) << c.type << " " << c.name;
    }
}

}  // namespace
