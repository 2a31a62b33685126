// The localised text table of the game. Texts are looked up by their English wording; pictures that
// carry text have "-zh"/"-ja"/"-ko" variants next to the English file.
//
// Language files ("en.string", "zh.string", "ja.string", "ko.string" at the root of the resources)
// hold entries of the form
//     "key" = "value";
// Everything outside an entry is skipped; an entry starts at a double quote and its body runs to
// the next semicolon. The body is split at double quotes (empty pieces skipped) into key,
// separator and value, so keys and values can hold neither a quote nor a semicolon, and an entry
// whose key and value quotes touch defines nothing. A later entry replaces an earlier one with the
// same key. Only the first kMaxBodyLength characters of a body count; the rest is skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

class SHLanguages {
public:
    // The language numbers the game tells apart; every other number is English.
    enum LanguageType { kEnglish = 0, kJapanese = 1, kChinese = 2, kKorean = 8 };

    static constexpr std::size_t kMaxBodyLength = 10239;

    // The table for the engine's current language, loaded on first use.
    static SHLanguages* curLanguages();
    // Drops the table; the next curLanguages() loads it again (tests, language switches).
    static void purgeCurLanguages();

    // The localised text of `key`, or `key` itself when the table has none (or an empty one). The
    // reference stays valid until the table is reloaded or purged.
    const std::string& valueForString(const std::string& key);
    // For Japanese, Chinese and Korean, the full path of the "-ja"/"-zh"/"-ko" variant of a picture
    // when that file exists and is not empty; otherwise `fileName` unchanged.
    std::string valueForFile(const std::string& fileName) const;
    int getLanguageType() const { return languageType; }

    // Switches to a language number (1, 2, 8, anything else English) and reloads the table.
    void setLanguageType(int type);
    // Reads the engine's current language again and reloads the table.
    void reload();

    // "ja" → 1, "zh" → 2, "ko" → 8, anything else 0; region and encoding suffixes ("zh_CN.UTF-8",
    // "ja-JP") and letter case do not matter.
    static int languageTypeForCode(const std::string& code);
    // "ja.string", "zh.string", "ko.string" or "en.string".
    static std::string fileNameForLanguage(int type);
    // Parses a language file's text into `strings` (entries already there may be replaced).
    static void parseStrings(const std::string& text, std::map<std::string, std::string>& strings);

    size_t size() const { return strings.size(); }

private:
    SHLanguages() = default;
    void loadTable();
    static std::string readLanguageFile(const std::string& fileName);

    int languageType = kEnglish;
    std::map<std::string, std::string> strings;
    // Keys asked for without a text, kept so the returned reference outlives the caller's argument.
    std::unordered_set<std::string> missingKeys;

    static std::unique_ptr<SHLanguages>& instance();
};
