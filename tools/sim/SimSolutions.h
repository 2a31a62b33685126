// solutions.json: for every level file name (without ".plist") one winning list of throws, the
// score it reaches and its stars.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SimOptions.h"

struct SimSolution {
    std::vector<SimThrow> throws;
    int score = 0;
    int stars = 0;
};

class SimSolutions {
public:
    // False with a one-line reason when the file cannot be read or is not a solutions file.
    static bool load(const std::string& path, std::map<std::string, SimSolution>& out, std::string& error);
    // One solution as the JSON object the solver prints and the file stores.
    static std::string toJson(const SimSolution& solution);
};
