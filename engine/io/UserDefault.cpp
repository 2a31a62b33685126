/*
 * Keeps settings as strings in a map and stores them as XML. Access to the values takes mutex_ and
 * then calls ensureLoaded, which reads the file on first use; the typed getters parse the string,
 * and the typed setters format one and hand it to setStringForKey. dirty_ records that memory may
 * differ from the file, and flush writes the whole map only when it is set. ensureLoaded and load
 * expect the mutex to be held already.
 */
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Value.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
const char* kRoot = "userDefaultRoot";

// XML cannot carry most control characters (and folds CR), so such texts are stored as hex.
bool needsHex(const std::string& s) {
    // Tab and newline stay plain, as element text keeps them; `unsigned char` stops UTF-8 bytes
    // from turning negative and so passing for control characters.
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t' && c != '\n') return true;
    return false;
}

// Attribute values fold every blank control character, so keys carrying any are stored as hex.
bool keyNeedsHex(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20) return true;
    return false;
}

std::string toHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        // High digit first: byte 0x1f becomes "1f".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string fromHex(const std::string& s) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    // Takes whole pairs: an odd last digit is dropped and a bad digit ends the text there, so
    // "41zz" gives "A".
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) break;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string formatDouble(double v) {
    char buffer[40];
    // 17 significant digits bring any finite double back unchanged; 9 do the same for a float in
    // setFloatForKey.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before load, so a failed read is not tried again on each call.
    loaded_ = true;
    // An empty path means the default, looked up here and not in the constructor, so that a reset
    // picks up the current writable path.
    if (filePath_.empty()) filePath_ = FileUtils::getInstance()->getWritablePath() + FILE_NAME;
    load();
}

void UserDefault::load() {
    values_.clear();
    // Until a flush succeeds the file may not hold what memory holds.
    dirty_ = true;
    // Tells a missing file, which is a normal first run, from one that exists but does not parse
    // and is set aside below.
    FILE* probe = std::fopen(filePath_.c_str(), "rb");
    if (!probe) return;  // No store yet: a first run.
    std::fclose(probe);
    pugi::xml_document doc;
    // parse_ws_pcdata keeps values made of blanks alone, which pugixml otherwise drops.
    pugi::xml_parse_result result =
        doc.load_file(filePath_.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node root = doc.child(kRoot);
    if (!result || !root) {
        // Unreadable: keep it for inspection, start empty and keep working.
        std::string aside = filePath_ + ".corrupt";
        // Clears the way for the rename, which on some platforms fails when the target exists;
        // only the latest unreadable file is kept.
        std::remove(aside.c_str());
        std::rename(filePath_.c_str(), aside.c_str());
        return;
    }
    for (pugi::xml_node entry : root.children("entry")) {
        std::string key = entry.attribute("keyhex") ? fromHex(entry.attribute("keyhex").value())
                                                    : entry.attribute("key").value();
        std::string value =
            entry.attribute("hex") ? fromHex(entry.attribute("hex").value()) : entry.text().get();
        // Of entries with the same key, the last one wins.
        values_[key] = value;
    }
    dirty_ = false;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Texts other than the two words setBoolForKey writes are read as numbers, so a value stored
    // as the integer 2 counts as true.
    return it->second == "true" || (it->second != "false" && Value::parseInt(it->second) != 0);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : Value::parseInt(it->second);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // getDoubleForKey takes the lock; locking here as well would deadlock, since std::mutex is not
    // recursive. The typed setters rely on setStringForKey in the same way.
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : Value::parseDouble(it->second);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    setStringForKey(key, buffer);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setStringForKey(key, formatDouble(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        // Storing the same value leaves dirty_ alone, which lets flush skip the write.
        return;
    }
    dirty_ = true;
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return values_.count(key) > 0;
}

void UserDefault::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (values_.erase(key) > 0) dirty_ = true;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    // The file already holds every value: a durable write costs milliseconds (a level load
    // records the level it opens, which choosing it recorded already).
    if (!dirty_) return true;
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        // load picks the decoding by which attribute is present, so the names used here and there
        // must match.
        if (keyNeedsHex(key))
            entry.append_attribute("keyhex") = toHex(key).c_str();
        else
            entry.append_attribute("key") = key.c_str();
        if (needsHex(value))
            entry.append_attribute("hex") = toHex(value).c_str();
        else
            entry.text().set(value.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // dirty_ stays set on failure, so the next flush tries again.
    if (!FileUtils::getInstance()->writeStringToFile(out.str(), filePath_)) return false;
    dirty_ = false;
    return true;
}

void UserDefault::setFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    filePath_ = path;
    // dirty_ needs no reset here: load sets it anew before flush looks at it.
    loaded_ = false;
    values_.clear();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return filePath_;
}

void UserDefault::resetForTests() {
    std::lock_guard<std::mutex> lock(mutex_);
    filePath_.clear();
    loaded_ = false;
    values_.clear();
}

}  // namespace engine
