// `vexmoor-sim judge`: measures how much thought each level needs.
//   vexmoor-sim judge [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR] [--only S-L,...]
//                     [--json]
// Per level: random play (64 plays, seeds 1-64, every weapon thrown along a direction drawn
// uniformly from the half-turn facing the field), the naive player (every weapon aimed at the
// nearest cage, explosive or enemy left), the stored play on ten seeds and with random waits of
// 0-3 s before each throw (unless it stores its waits), each stored throw's three-star aim window,
// what the stored play uses (from its events), the level's shape and a difficulty score. One line
// a level, then a summary per stage and the goals.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SimFigures.h"
#include "SimSolutions.h"

class SimJudge {
public:
    struct Settings {
        std::string resources;
        bool random = true;
        bool naive = true;
        bool seeds = true;
        bool windows = true;
        bool geometry = true;
        int randomPlays = 64;
        int seedPlays = 10;
        float windowCap = 8;  // one-sided degrees: wider windows are reported as this wide
        // Only the narrowest window matters (and whether any is under 1.5 degrees): a throw is
        // searched no further than the narrowest found so far.
        bool narrowestOnly = false;
        // Star thresholds for every level (--thresholds); empty: each solution's, else the slot's.
        std::vector<int> thresholds;
    };

    static SimFigures measure(const std::string& file, int stage, int index, const SimSolution* solution,
                              const Settings& settings);
    // The levels of DIR (`picked`: 0-based stage x 60 + level; empty: all 240) measured side by
    // side, in level order; `progress` names the stderr line.
    static std::vector<SimFigures> measureAll(const std::string& levels,
                                              const std::map<std::string, SimSolution>& solutions,
                                              const Settings& settings, int jobs, const char* progress,
                                              const std::vector<int>& picked = {});
    // "1-5,2-17" as 0-based stage x 60 + level; false on anything else.
    static bool parseLevelList(const std::string& text, std::vector<int>& out);
    // The per-stage summary lines.
    static std::vector<std::string> summary(const std::vector<SimFigures>& all);

    static int main(const std::vector<std::string>& args, const std::string& defaultResources);

    // The random player's directions for one play (degrees counter-clockwise from the right): one
    // a weapon, uniform over the half-turn from straight down through the field to straight up.
    static std::vector<float> randomAngles(std::uint64_t seed, int weapons, bool facesRight);
    // "level%d%02d", 0-based.
    static std::string levelName(int stage, int index);
};
