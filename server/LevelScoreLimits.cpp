/*
 * Turns a folder of plist level files into a table of score ceilings keyed by level number. load
 * picks files by name and passes each one's text to maximumOf, which adds up points for the
 * entries of the plist's "element" array. No state is kept between calls, and one bad file fails
 * the whole load, so a caller gets no partial table.
 */
#include "LevelScoreLimits.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gameserver {

namespace {

const uint32_t kEnemyPoints = 3000;
const uint32_t kCompanionPoints = 2000;
const uint32_t kWeaponPoints = 1000;

// The value node following <key>name</key> in a plist dict.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* name) {
    // A missing key gives an empty node, whose name and text read as empty strings, so callers can
    // chain on it unchecked.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().get()) == name) return key.next_sibling();
    }
    return {};
}

}  // namespace

std::optional<uint32_t> LevelScoreLimits::maximumOf(const std::string& plistText) {
    pugi::xml_document document;
    if (!document.load_buffer(plistText.data(), plistText.size())) return std::nullopt;
    pugi::xml_node elements = valueOf(document.child("plist").child("dict"), "element");
    if (std::string(elements.name()) != "array") return std::nullopt;
    // Summed in 64 bits and capped on return, so a huge file cannot wrap to a small limit. Two
    // "06" elements and one "02" give 7000; other types or a missing id add nothing.
    uint64_t maximum = 0;
    for (pugi::xml_node element = elements.child("dict"); element; element = element.next_sibling("dict")) {
        std::string id = valueOf(element, "id").text().get();
        // The first two digits name the element's type.
        std::string type = id.substr(0, 2);
        if (type == "02") maximum += kWeaponPoints;
        if (type == "05") maximum += kCompanionPoints;
        if (type == "06") maximum += kEnemyPoints;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(maximum, UINT32_MAX));
}

std::optional<std::map<uint32_t, uint32_t>> LevelScoreLimits::load(const std::string& folder,
                                                                   std::string& error) {
    std::map<uint32_t, uint32_t> limits;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        std::string name = entry.path().filename().string();
        unsigned stage = 0, level = 0;
        // Receives the final "t": a count of 3 proves that ".plis" matched too, which sscanf would
        // not report otherwise.
        char end = 0;
        // "level" + stage digit + at least two level digits + ".plist"
        if (name.size() < 14 || name.rfind("level", 0) != 0 ||
            std::sscanf(name.c_str(), "level%1u%u.plis%c", &stage, &level, &end) != 3 || end != 't' ||
            name.substr(name.size() - 6) != ".plist") {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::optional<uint32_t> maximum = maximumOf(text.str());
        // An unreadable file arrives here as empty text and is refused as well.
        if (!maximum) {
            error = "not a level file: " + entry.path().string();
            return std::nullopt;
        }
        // level012.plist has stage 0 and level 12, so its key is 1013.
        limits[(stage + 1) * 1000 + level + 1] = *maximum;
    }
    // A folder that cannot be opened skips the loop, so this must precede the empty check to give
    // the real reason.
    if (failure) {
        error = "cannot read the level folder " + folder + ": " + failure.message();
        return std::nullopt;
    }
    if (limits.empty()) {
        error = "no level files in " + folder;
        return std::nullopt;
    }
    return limits;
}

}  // namespace gameserver
