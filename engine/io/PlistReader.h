// Reads XML property lists (levels, sprite sheets, particle files): dict, array, string,
// integer, real, true, false, date and data (as their text). A missing or malformed file gives an
// empty result, never a crash.
#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine {

class PlistReader {
public:
    // The top-level dictionary of the file (found through FileUtils); empty when missing,
    // malformed, or the top level is not a dictionary.
    static ValueMap dictionaryFromFile(const std::string& fileName);
    static ValueVector arrayFromFile(const std::string& fileName);
    // The same, remembered by full path, size and change time: for files read again and again
    // (a particle effect on every spark), read and parsed once while they stay unchanged.
    static ValueMap cachedDictionaryFromFile(const std::string& fileName);
    // The top-level value of plist text; nothing when malformed.
    static Value valueFromString(const std::string& xml);
    static ValueMap dictionaryFromString(const std::string& xml);

    // Geometry strings of sprite sheets: "{x,y}", "{w,h}", "{{x,y},{w,h}}"; malformed parts read
    // as 0.
    static bool parseVec2(const std::string& text, float& x, float& y);
    static bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);
};

}  // namespace engine
