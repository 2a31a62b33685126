// `vexmoor-sim solve`: searches throws that win a level with the best score.
//   vexmoor-sim solve --level FILE [--stage S] [--index L] [--character C] [--jobs N] [run options]
//                     [--throw X,Y]... (hints: planned throws to start from)
// A throw is only a direction, so the search is over angles: every few degrees first, then finer
// around the best, keeping the best few partial plays for the next throw. Every play is a fresh
// deterministic replay, so the answer repeats exactly.
#pragma once

#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimSolutions.h"

class SimSolve {
public:
    struct Settings {
        float coarseStep = 3;    // degrees
        float fineSpan = 2;      // degrees either side of a coarse pick
        float fineStep = 0.25f;  // degrees
        int keep = 3;            // partial plays kept for the next throw
        int jobs = 1;
        // A designer's planned throws: the search for throw n then sweeps finely around the n-th
        // hint instead of all directions, and keeps the aim with the widest margin.
        std::vector<SimThrow> hints;
    };

    // false when no play wins; `best` then holds the best partial play found.
    static bool solve(const SimOptions& level, const Settings& settings, SimSolution& best,
                      bool showProgress);
    static int main(const std::vector<std::string>& args, const std::string& defaultResources);
};
