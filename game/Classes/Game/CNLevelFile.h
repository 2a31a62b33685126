// A level file read into its element entries: the dictionary's "element" array, each entry's code,
// screen position and angle. Level files are outside input: anything that is not there reads as
// nothing, and the loader decides what to report.
#pragma once

#include <string>
#include <vector>

#include "CNLevelCode.h"
#include "engine/core/Value.h"
#include "engine/core/Vec2.h"

class CNLevelFile {
public:
    struct Entry {
        // False for an entry that is no dictionary or has no "id" text.
        bool hasCode = false;
        CNLevelCode code;
        engine::Vec2 position;  // screen points, whole
        int angle = 0;          // degrees, clockwise as drawn
    };

    // Reads the file through the resource search paths.
    static CNLevelFile read(const std::string& fileName);
    static CNLevelFile fromDictionary(const engine::ValueMap& root);

    // The file's dictionary had no entries at all (missing, unreadable or empty file).
    bool isEmpty() const { return empty; }
    // "element" exists and is an array.
    bool hasElements() const { return elementsFound; }
    const std::vector<Entry>& getEntries() const { return entries; }

private:
    static Entry readEntry(const engine::Value& value);

    bool empty = true;
    bool elementsFound = false;
    std::vector<Entry> entries;
};
