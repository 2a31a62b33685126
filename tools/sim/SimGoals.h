// The goals every level set must meet, as named checks over the judge's figures. A goal fails
// with one line per level (or stage) that falls short.
#pragma once

#include <string>
#include <vector>

#include "SimFigures.h"

class SimGoals {
public:
    struct Outcome {
        std::string name;
        std::vector<std::string> failures;
        bool passed() const { return failures.empty(); }
        // "N short: first few failures".
        std::string report() const;
    };
    // What a goal needs measured, so a run can leave out the rest.
    struct Needs {
        bool random = false;
        bool naive = false;
        bool seeds = false;
        bool windows = false;
        bool geometry = false;
    };

    // Every goal, in the order they are checked.
    static const std::vector<std::string>& names();
    static bool isGoal(const std::string& name);
    // Whether a goal judges each level on its own (the others weigh the whole set).
    static bool isPerLevel(const std::string& name);
    static Needs needs(const std::vector<std::string>& goals);
    static std::vector<Outcome> check(const std::vector<SimFigures>& all,
                                      const std::vector<std::string>& goals);
};
