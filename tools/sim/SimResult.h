// What one headless play of a level ended with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimResult {
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    int score = 0;
    int stars = 0;
    std::uint64_t frames = 0;
    int thrown = 0;
    int companions = 0;
    int enemies = 0;
    int barriers = 0;
    int explosives = 0;
    int weaponsLeft = 0;
    bool resting = false;  // the level was quiet when the run ended
    float roleX = 0;
    float roleY = 0;
    std::vector<std::string> asserts;
    std::vector<std::string> events;      // each a JSON object
    std::vector<std::string> eventTypes;  // the same events' types, for quick checks

    bool won() const { return result == "won"; }
    bool happened(const std::string& type) const;
    // The one JSON object `vexmoor-sim run` prints.
    std::string toJson() const;
};
