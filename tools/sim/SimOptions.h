// The command line of `vexmoor-sim run`:
//   vexmoor-sim run --level FILE [--stage S] [--index L] [--character C] [--seed N] [--dpi D]
//                   [--resources DIR] [--data-dir DIR] [--max-frames N] [--throw X,Y]...
//                   [--throw-at F:X,Y]... [--waits S,S...] [--thresholds T2,T3]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimThrow {
    float x = 0;
    float y = 0;
    std::uint64_t frame = 0;  // 0: when the level is ready for it
};

struct SimOptions {
    std::string levelFile;
    int stage = 0;
    int index = 0;
    int character = 1;
    std::uint64_t seed = 1;
    int dpi = 160;
    std::string resourcesDir;
    std::string dataDir;
    std::uint64_t maxFrames = 36000;
    std::vector<SimThrow> throws;    // in the order given
    std::vector<SimThrow> throwsAt;  // at their frames
    // Seconds to wait before each `throws` entry once the level is ready for it (a timed throw
    // past a patrol or a rotary board); missing entries are 0.
    std::vector<float> waits;
    // The scores for two and three stars, when not the (stage, index) slot's: empty or two.
    std::vector<int> thresholds;

    // Parses the arguments after "run"; false with a one-line reason on bad input.
    static bool parse(const std::vector<std::string>& args, const std::string& defaultResources,
                      SimOptions& out, std::string& error);
    // "T2,T3": the points a win needs for two and for three stars (stage 4's late levels have
    // T3 below T2); false for anything else.
    static bool parseThresholds(const std::string& text, std::vector<int>& out);
    // Whether `name` is one of run's options (all take a value).
    static bool isOption(const std::string& name);
};
