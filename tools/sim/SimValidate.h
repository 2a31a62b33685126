// `vexmoor-sim validate`: proves every level file against its stored solution, then measures what
// the chosen goals need (see SimJudge) and checks them.
//   vexmoor-sim validate [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR]
//                        [--goals NAME,NAME...|all|none]
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SimSolutions.h"

class SimValidate {
public:
    struct Check {
        bool passed = false;
        std::string line;  // stage-level, weapons, score, stars, tolerance or the failure
    };

    // One level: loads without assertion, rests untouched for 5 s, is not won without a throw,
    // its solution wins with three stars and its stored score, and still wins with every throw
    // turned 0.5 degrees either way.
    static Check checkLevel(const std::string& file, int stage, int index, const SimSolution* solution,
                            const std::string& resources);

    // The command; returns the exit code (0 all passed, 1 a failure, 2 bad arguments).
    static int main(const std::vector<std::string>& args, const std::string& defaultResources);
};
