// The options the commands over the whole level set share (--levels DIR, --solutions FILE,
// --resources DIR, --jobs N, --thresholds T2,T3) and the solutions file they name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SimSolutions.h"

struct SimLevelSet {
    std::string levels = "content/levels";
    std::string solutionsFile;  // empty: solutions.json in the levels folder
    std::string resources;
    int jobs = 2;
    // The star thresholds every level is held to instead of its solution's or its slot's.
    std::vector<int> thresholds;

    // Takes `name value` when it is one of these options: 1 taken, 0 not one of them, -1 a bad
    // value (the reason in `error`).
    int take(const std::string& name, const std::string& value, std::string& error);
    static bool isOption(const std::string& name);
    bool loadSolutions(std::map<std::string, SimSolution>& out, std::string& error) const;
};
