// The committed language files: they follow the entry rules, every language has every key, and the
// texts the game looks up are all there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "supports/SHLanguages.h"

namespace {

using Table = std::map<std::string, std::string>;

// Checks the string files on disk in the source tree. A file is read whole and parsed by
// SHLanguages::parseStrings into a map, which is compared with the English map, with a fixed list
// of keys, or with keys searched out of the sources. The last test goes through the shared
// FileUtils and SHLanguages objects instead, so it clears their state before it ends. The path
// ends in a slash because file names are appended to it directly.
const std::string kStringsDir = std::string(VEXMOOR_SOURCE_DIR) + "/content/strings/";

std::string readFile(const std::string& name) {
    // A file that cannot be opened gives an empty string and no error, so a missing language file
    // shows up in the tests as an empty text or table.
    std::ifstream in(kStringsDir + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Table parseFile(const std::string& name) {
    Table table;
    SHLanguages::parseStrings(readFile(name), table);
    return table;
}

// The printf conversions of a text, in order ("%u", "%s", "%02d"): translations must take the same
// arguments.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> found;
    // A '%' as the very last character starts no conversion, since nothing follows it.
    for (size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size(); i = text.find('%', i)) {
        // Flags, width, precision and the length letters l and h are skipped, so the first other
        // character ends the conversion. In "%02d" the search starts at '0' and stops at 'd', and
        // all four characters are kept.
        size_t end = text.find_first_not_of("-+ #0123456789.lh", i + 1);
        // Nothing but skippable characters follows the '%', so the piece runs to the end of the
        // text.
        if (end == std::string::npos) end = text.size() - 1;
        found.push_back(text.substr(i, end - i + 1));
        // Going on after the last character of the piece makes "%%" one piece; its second '%' does
        // not start another.
        i = end + 1;
    }
    return found;
}

// English is in the list too, so its own file is held to the same checks. A new language also has
// to be added to the translation test and the loading test, which have lists of their own.
const char* const kLanguages[] = {"en.string", "zh.string", "ja.string", "ko.string"};

// Every text the game passes to valueForString.
const char* const kGameKeys[] = {"SCORE",
                                 "STAGE",
                                 "YOUR SCORE",
                                 "HIGH SCORE",
                                 "Stage",
                                 "Full",
                                 "SHOP",
                                 "MESSAGE",
                                 "Start",
                                 "More",
                                 "me",
                                 "Invite friends",
                                 "Marksel",
                                 "Bomb Marksel",
                                 "ghost Marksel",
                                 "/",
                                 "Specializes in bomb",
                                 "Can penetrate glass",
                                 "ON",
                                 "OFF",
                                 "Contact us",
                                 "Vexmoor",
                                 "Suggestion",
                                 "OK",
                                 "Cancel",
                                 "Tips",
                                 "Notification",
                                 "Update",
                                 "The new version is released, please update!",
                                 "Please wait a moment...",
                                 "Error occurs while facebook's authorization, please retry.",
                                 "Send request failed, please retry.",
                                 "Request has been sent",
                                 "Are you free now? Let's play the Vexmoor!",
                                 "Your Life has been refilled! let's start to play!",
                                 "I'm out of lives, could you please send me one?",
                                 "Vexmoor is awesome, do you want to try it now?",
                                 "NO MORE LIVES",
                                 "GET MORE LIVES",
                                 "Next Life",
                                 "Ask friends",
                                 "分享到微信",
                                 "Share to WeChat Moments and get %d extra lives!",
                                 "Ask your Facebook friends to send you extra lives!",
                                 "You have got %u lives",
                                 "%s Give you an extra life",
                                 "Send an extra life to %s",
                                 "all",
                                 "accept",
                                 "send",
                                 "Lives have been sent",
                                 "Get life failed",
                                 "Send lives failed",
                                 "Exit",
                                 "Do you want to exit the game?"};

TEST(LanguageFiles, EveryEntryLineIsOneEntry) {
    for (const char* name : kLanguages) {
        const std::string text = readFile(name);
        // Without this a missing file would pass, with no lines to check and zero entries on both
        // sides below.
        ASSERT_FALSE(text.empty()) << name;
        std::istringstream lines(text);
        std::set<std::string> keysOnLines;
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] != '"') continue;
            Table one;
            SHLanguages::parseStrings(line, one);
            // Parsed alone, a line without a value gives 0 entries and a line with two different
            // keys gives 2. The check is fatal because begin() is dereferenced next.
            ASSERT_EQ(one.size(), 1u) << name << ": " << line;
            // insert reports false for a key seen on an earlier line. The map of the whole file
            // would hide the repeat, as the later value replaces the earlier one.
            EXPECT_TRUE(keysOnLines.insert(one.begin()->first).second) << name << " repeats " << line;
        }
        // The whole file must give as many keys as its lines did. An indented entry, for instance,
        // is passed over by the loop but counted here.
        EXPECT_EQ(parseFile(name).size(), keysOnLines.size()) << name;
    }
}

TEST(LanguageFiles, EveryLanguageHasEveryKeyWithTheSameArguments) {
    const Table english = parseFile("en.string");
    for (const char* name : kLanguages) {
        const Table table = parseFile(name);
        for (const auto& [key, value] : english) {
            auto found = table.find(key);
            // Fatal, because found is dereferenced next.
            ASSERT_NE(found, table.end()) << name << " lacks " << key;
            // The reference is the key, not the English value, so en.string is tested as well. A
            // text for "You have got %u lives" must give the list {"%u"}, and with several
            // conversions their order counts.
            EXPECT_EQ(conversions(found->second), conversions(key)) << name << ": " << key;
        }
        // Every English key was found above, so equal sizes mean there is no extra key.
        EXPECT_EQ(table.size(), english.size()) << name << " has keys English lacks";
    }
}

TEST(LanguageFiles, OtherLanguagesAreTranslated) {
    // Names that stay as they are in every language.
    const std::set<std::string> unchanged = {"Vexmoor", "OK", "分享到微信"};
    const Table english = parseFile("en.string");
    for (const char* name : {"zh.string", "ja.string", "ko.string"}) {
        for (const auto& [key, value] : parseFile(name)) {
            if (unchanged.count(key)) continue;
            // at throws for a key that English lacks, which fails the test too.
            EXPECT_NE(value, english.at(key)) << name << " leaves " << key << " in English";
        }
    }
}

// The source search below sees only literals, so a key that reaches valueForString in a variable
// is checked only if it is listed in kGameKeys.
TEST(LanguageFiles, HoldEveryTextTheGameLooksUp) {
    const Table english = parseFile("en.string");
    for (const char* key : kGameKeys) EXPECT_EQ(english.count(key), 1u) << key;
}

// Texts written straight into a valueForString call anywhere in the game's sources.
TEST(LanguageFiles, HoldEveryLiteralKeyOfTheSources) {
    namespace fs = std::filesystem;
    const Table english = parseFile("en.string");
    // The opening quote is part of the pattern, so declarations and calls with a variable do not
    // match.
    const std::string call = "valueForString(\"";
    for (const char* dir : {"game", "desktop"}) {
        const fs::path root = fs::path(VEXMOOR_SOURCE_DIR) / dir;
        // recursive_directory_iterator throws when the directory does not exist.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream source;
            source << in.rdbuf();
            const std::string text = source.str();
            for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                // The pattern has 16 characters, so for a call found at 100 the key starts at 116
                // and runs up to the next quote.
                const size_t start = at + call.size();
                const size_t end = text.find('"', start);
                if (end == std::string::npos) break;
                const std::string key = text.substr(start, end - start);
                EXPECT_EQ(english.count(key), 1u) << entry.path().string() << " looks up " << key;
            }
        }
    }
}

TEST(LanguageFiles, LoadThroughTheLanguageTable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(kStringsDir);
    SHLanguages* languages = SHLanguages::curLanguages();
    struct Case {
        int type;
        const char* ok;
    };
    for (const Case& c : {Case{SHLanguages::kEnglish, "OK"}, Case{SHLanguages::kChinese, "确定"},
                          Case{SHLanguages::kJapanese, "OK"}, Case{SHLanguages::kKorean, "확인"}}) {
        languages->setLanguageType(c.type);
        // valueForString gives back the key when there is no entry, so the text "OK" would also
        // come from an empty table. The size shows that a file was loaded.
        EXPECT_EQ(languages->size(), parseFile("en.string").size()) << c.type;
        EXPECT_EQ(languages->valueForString("OK"), c.ok) << c.type;
    }
    // Korean was the last case of the loop and is still selected.
    EXPECT_EQ(languages->valueForString("Cancel"), "취소");
    // Both objects are shared by the process, so the Korean table and the changed resource root
    // must not stay behind for later tests.
    SHLanguages::purgeCurLanguages();
    files->reset();
}

}  // namespace
