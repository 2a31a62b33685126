/*
 * Answers whether a kind of event occurred in a play and writes the play's outcome as one JSON
 * object.
 */
#include "SimResult.h"

#include <algorithm>

#include "SimJson.h"

bool SimResult::happened(const std::string& type) const {
    return std::find(eventTypes.begin(), eventTypes.end(), type) != eventTypes.end();
}

// Asserts are plain text and get quoted, while events already are JSON objects and go in
// unchanged; quoting them would turn them into strings. The resting flag, the role's position and
// eventTypes are left out.
std::string SimResult::toJson() const {
    std::string assertList;
    for (const std::string& a : asserts) assertList += (assertList.empty() ? "" : ",") + SimJson::quote(a);
    std::string eventList;
    for (const std::string& e : events) eventList += (eventList.empty() ? "" : ",") + e;
    return "{\"result\":" + SimJson::quote(result) + ",\"score\":" + std::to_string(score) +
           ",\"stars\":" + std::to_string(stars) + ",\"frames\":" + std::to_string(frames) +
           ",\"thrown\":" + std::to_string(thrown) +
           ",\"remaining\":{\"companions\":" + std::to_string(companions) +
           ",\"enemies\":" + std::to_string(enemies) + ",\"barriers\":" + std::to_string(barriers) +
           ",\"explosives\":" + std::to_string(explosives) + ",\"weapons\":" + std::to_string(weaponsLeft) +
           "},\"asserts\":[" + assertList + "],\"events\":[" + eventList + "]}";
}
