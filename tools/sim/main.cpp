// vexmoor-sim: plays, solves and validates level files headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "CNLevelStarInfoTable.h"
#include "SimJudge.h"
#include "SimOptions.h"
#include "SimRun.h"
#include "SimSheet.h"
#include "SimSolve.h"
#include "SimValidate.h"

namespace {
const char* const kUsage =
    "usage: vexmoor-sim run --level FILE [--stage S] [--index L] [--character C] [--seed N] [--dpi D]\n"
    "                       [--resources DIR] [--data-dir DIR] [--max-frames N] [--throw X,Y]...\n"
    "                       [--throw-at F:X,Y]... [--waits S,S...] [--thresholds T2,T3]\n"
    "           --waits: seconds to wait before each --throw, counted from when the level is ready\n"
    "           for it (quiet for 30 frames); missing entries are 0\n"
    "           --thresholds: the points a win needs for two and three stars, instead of the\n"
    "           slot's (judge and validate: instead of each solution's \"thresholds\" or the slot's)\n"
    "       vexmoor-sim solve --level FILE [--stage S] [--index L] [--character C] [--jobs N]\n"
    "                         [--thresholds T2,T3]\n"
    "       vexmoor-sim validate [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR]\n"
    "                            [--thresholds T2,T3] [--goals G,...]\n"
    "       vexmoor-sim judge [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR]\n"
    "                         [--thresholds T2,T3] [--only S-L,...] [--json]\n"
    "       vexmoor-sim thresholds [--stage S --index L]\n"
    "           the game's star thresholds as JSON: one slot's, or all 240 in slot order\n"
    "       vexmoor-sim sheet --stage S --out FILE.png [--levels DIR] [--resources DIR]\n"
    "           (pages FILE-1.png .. FILE-10.png, six levels each)\n"
    "       vexmoor-sim --version\n";

std::string slotThresholds(int stage, int index) {
    const CNLevelStarInfoTable::Thresholds t = CNLevelStarInfoTable::thresholds(stage, index);
    return "{\"stage\":" + std::to_string(stage) + ",\"index\":" + std::to_string(index) +
           ",\"two_stars\":" + std::to_string(t.twoStars) +
           ",\"three_stars\":" + std::to_string(t.threeStars) + "}";
}

// The tools that draft levels read the thresholds from here rather than keep a copy of them.
int thresholdsCommand(const std::vector<std::string>& args) {
    int stage = -1, index = -1;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const bool isStage = args[i] == "--stage";
        if (!isStage && args[i] != "--index") {
            std::fprintf(stderr, "vexmoor-sim: unknown option '%s'\n", args[i].c_str());
            return SimRun::EXIT_BAD_ARGUMENTS;
        }
        const int most = isStage ? 3 : 59;
        char* end = nullptr;
        const long n = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : -1;
        if (i + 1 >= args.size() || args[i + 1].empty() || *end != '\0' || n < 0 || n > most) {
            std::fprintf(stderr, "vexmoor-sim: %s must be 0..%d\n", args[i].c_str(), most);
            return SimRun::EXIT_BAD_ARGUMENTS;
        }
        (isStage ? stage : index) = static_cast<int>(n);
    }
    if ((stage < 0) != (index < 0)) {
        std::fprintf(stderr, "vexmoor-sim: thresholds takes both --stage and --index, or neither\n");
        return SimRun::EXIT_BAD_ARGUMENTS;
    }
    if (stage >= 0) {
        std::printf("%s\n", slotThresholds(stage, index).c_str());
        return SimRun::EXIT_OK;
    }
    std::string all;
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 60; ++l) all += (all.empty() ? "[" : ",") + slotThresholds(s, l);
    std::printf("%s]\n", all.c_str());
    return SimRun::EXIT_OK;
}

int runCommand(const std::vector<std::string>& args) {
    SimOptions options;
    std::string error;
    if (!SimOptions::parse(args, VEXMOOR_DEFAULT_RESOURCES, options, error)) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", error.c_str());
        return SimRun::EXIT_BAD_ARGUMENTS;
    }
    SimRun run(std::move(options));
    std::string json;
    const int code = run.run(json, error);
    if (code != SimRun::EXIT_OK) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", error.c_str());
        return code;
    }
    std::printf("%s\n", json.c_str());
    return SimRun::EXIT_OK;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "--version") {
        std::printf("vexmoor-sim %s\n", VEXMOOR_VERSION);
        return SimRun::EXIT_OK;
    }
    if (command == "run") return runCommand(rest);
    if (command == "thresholds") return thresholdsCommand(rest);
    if (command == "solve") return SimSolve::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "sheet") return SimSheet::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "judge") return SimJudge::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "validate") return SimValidate::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    std::fputs(kUsage, stderr);
    return SimRun::EXIT_BAD_ARGUMENTS;
}
