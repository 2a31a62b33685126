/*
 * Loads one language's text table and answers lookups from it, falling back to the key or the
 * plain file name when nothing localised exists. The shared object is built on first use and
 * reloads itself from the device language; each language change goes through setLanguageType(),
 * which clears and refills the table. loadTable() picks the file, reads it with English as the
 * fallback and hands the text to parseStrings(). The same language number also selects the picture
 * suffix in valueForFile().
 */
#include "supports/SHLanguages.h"

#include <algorithm>
#include <cctype>

#include "engine/io/FileUtils.h"
#include "engine/runtime/Device.h"

std::unique_ptr<SHLanguages>& SHLanguages::instance() {
    static std::unique_ptr<SHLanguages> languages;
    return languages;
}

SHLanguages* SHLanguages::curLanguages() {
    std::unique_ptr<SHLanguages>& languages = instance();
    if (!languages) {
        languages.reset(new SHLanguages());
        languages->reload();
    }
    return languages.get();
}

// Pointers from curLanguages() and text references taken from the table dangle after this.
void SHLanguages::purgeCurLanguages() {
    instance().reset();
}

const std::string& SHLanguages::valueForString(const std::string& key) {
    auto found = strings.find(key);
    if (found != strings.end() && !found->second.empty()) return found->second;
    // A repeated miss returns the element already stored. References to elements of an
    // unordered_set survive rehashing, so later misses do not disturb earlier results.
    return *missingKeys.insert(key).first;
}

std::string SHLanguages::valueForFile(const std::string& fileName) const {
    const char* suffix = nullptr;
    if (languageType == kJapanese) suffix = "-ja";
    if (languageType == kChinese) suffix = "-zh";
    // Korean has its own pictures too: with the English ones its screens showed English words.
    if (languageType == kKorean) suffix = "-ko";
    if (!suffix) return fileName;

    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return fileName;
    // The suffix goes before the last dot: "menu.png" in Chinese becomes "menu-zh.png". A name
    // without a dot has already been returned unchanged.
    const std::string candidate = fileName.substr(0, dot) + suffix + fileName.substr(dot);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(candidate);
    if (path.empty() || files->getStringFromFile(path).empty()) return fileName;
    return path;
}

void SHLanguages::setLanguageType(int type) {
    languageType = type;
    loadTable();
}

void SHLanguages::reload() {
    setLanguageType(languageTypeForCode(engine::Device::getCurrentLanguage()));
}

int SHLanguages::languageTypeForCode(const std::string& code) {
    // Only the language part counts: "zh_CN.UTF-8", "zh-Hans" and "ZH" are all Chinese.
    std::string language;
    for (char c : code) {
        // The cast matters: passing a negative char to std::isalpha is undefined behaviour.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "ja" || language == "jpn") return kJapanese;
    if (language == "zh" || language == "zho" || language == "chi") return kChinese;
    if (language == "ko" || language == "kor") return kKorean;
    return kEnglish;
}

std::string SHLanguages::fileNameForLanguage(int type) {
    switch (type) {
        case kChinese:
            return "zh.string";
        case kKorean:
            return "ko.string";
        case kJapanese:
            return "ja.string";
        default:
            return "en.string";
    }
}

// For "Play" = "Go"; the body is Play" = "Go" and the pieces are Play, the text between the inner
// quotes, and Go. The middle piece is not checked, so it need not be an equals sign. An empty
// value leaves only two pieces and defines nothing.
void SHLanguages::parseStrings(const std::string& text, std::map<std::string, std::string>& strings) {
    size_t position = 0;
    while (true) {
        const size_t open = text.find('"', position);
        if (open == std::string::npos) return;
        const size_t bodyStart = open + 1;
        size_t bodyEnd = text.find(';', bodyStart);
        // A last entry without a semicolon still counts; its body runs to the end of the text.
        if (bodyEnd == std::string::npos) bodyEnd = text.size();
        position = bodyEnd == text.size() ? bodyEnd : bodyEnd + 1;

        // An over-long body is cut, never stored whole; what lies beyond the cut is skipped.
        const size_t bodyLength = std::min(bodyEnd - bodyStart, kMaxBodyLength);
        std::string pieces[3];
        int count = 0;
        size_t pieceStart = bodyStart;
        const size_t limit = bodyStart + bodyLength;
        while (count < 3 && pieceStart < limit) {
            size_t quote = text.find('"', pieceStart);
            // A quote past the cut, or none at all, ends the piece at the limit; pieceStart then
            // passes the limit and the loop stops.
            if (quote == std::string::npos || quote > limit) quote = limit;
            if (quote > pieceStart) pieces[count++] = text.substr(pieceStart, quote - pieceStart);
            pieceStart = quote + 1;
        }
        if (count == 3) strings[pieces[0]] = pieces[2];
    }
}

std::string SHLanguages::readLanguageFile(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) return std::string();
    return files->getStringFromFile(path);
}

void SHLanguages::loadTable() {
    // Clearing both containers invalidates the references valueForString() has handed out.
    strings.clear();
    missingKeys.clear();

    // The language files sit at the root of the resources, not in the picture directory.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string directory = files->getResourceDirectory();
    // The directory is a setting of the shared FileUtils, so it must be put back after both reads;
    // an early return in between would leave later file lookups pointing at the root.
    files->setResourceDirectory("");
    const std::string fileName = fileNameForLanguage(languageType);
    std::string text = readLanguageFile(fileName);
    // Only the text falls back to English; languageType stays as set, so pictures still use that
    // language's suffix.
    if (text.empty() && fileName != "en.string") text = readLanguageFile("en.string");
    files->setResourceDirectory(directory);

    parseStrings(text, strings);
}
