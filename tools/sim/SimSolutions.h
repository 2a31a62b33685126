// solutions.json: for every level file name (without ".plist") one winning list of throws, the
// score it reaches and its stars; optionally the seconds to wait before each throw ("waits"), and
// what the designer says of the level: "breather", "set_piece", "teaches" (the element of its
// block) and "first" (the first level of that block); and "thresholds", [T2, T3], the scores for
// two and three stars of a level made with marks of its own. Unknown fields are ignored.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SimOptions.h"

struct SimSolution {
    std::vector<SimThrow> throws;
    int score = 0;
    int stars = 0;
    std::vector<float> waits;  // seconds before each throw
    bool storesWaits = false;  // "waits" is present: the play needs its timing
    bool breather = false;
    bool setPiece = false;
    std::string teaches;  // empty when the level names no element
    bool first = false;
    std::vector<int> thresholds;  // empty: the level slot's
};

class SimSolutions {
public:
    // False with a one-line reason when the file cannot be read or is not a solutions file.
    static bool load(const std::string& path, std::map<std::string, SimSolution>& out, std::string& error);
    // One solution as the JSON object the solver prints and the file stores.
    static std::string toJson(const SimSolution& solution);
};
