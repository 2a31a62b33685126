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
#include "cli/OptionReader.h"

namespace {
// Printed to stdout when help is asked for, and to stderr when the command is missing or unknown.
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
    "       vexmoor-sim --version\n"
    "       vexmoor-sim [COMMAND] --help\n";

// Only numbers are put in, so the text needs no JSON escaping. Stage and index stay counted from
// 0, unlike the "1-12" style of the validate report.
std::string slotThresholds(int stage, int index) {
    const CNLevelStarInfoTable::Thresholds t = CNLevelStarInfoTable::thresholds(stage, index);
    return "{\"stage\":" + std::to_string(stage) + ",\"index\":" + std::to_string(index) +
           ",\"two_stars\":" + std::to_string(t.twoStars) +
           ",\"three_stars\":" + std::to_string(t.threeStars) + "}";
}

// The tools that draft levels read the thresholds from here rather than keep a copy of them.
int thresholdsCommand(const std::vector<std::string>& args) {
    // -1 marks an option that was not given; accepted values are never negative, so the tests
    // below can rely on the sign.
    int slot[2] = {-1, -1};  // stage, index
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const bool isStage = reader.name() == "--stage";
        if (!isStage && reader.name() != "--index") {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        // The highest slot numbers, counted from 0: 4 stages of 60 levels.
        const int most = isStage ? 3 : 59;
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        // "12x" fails because parsing stops at the x. An empty value needs its own test, as strtol
        // would return 0 with nothing left over. A number too big for long is clamped to its limit
        // and then fails the range test.
        if (value.empty() || *end != '\0' || n < 0 || n > most)
            reader.invalid("must be 0.." + std::to_string(most), value);
        // Also runs after a rejected value, but the failed() test below returns before the slot is
        // used.
        slot[isStage ? 0 : 1] = static_cast<int>(n);
    }
    // True when exactly one of the two was given. It is skipped after an earlier failure, so that
    // the first message stands.
    if (!reader.failed() && (slot[0] < 0) != (slot[1] < 0))
        reader.fail("thresholds takes both --stage and --index, or neither");
    if (reader.failed()) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", reader.error().c_str());
        return SimRun::EXIT_BAD_ARGUMENTS;
    }
    // The pair test above has passed, so a stage that is set means the index is set too.
    if (slot[0] >= 0) {
        std::printf("%s\n", slotThresholds(slot[0], slot[1]).c_str());
        return SimRun::EXIT_OK;
    }
    std::string all;
    // The first entry opens the array with "[", later ones add a comma, and the bracket is closed
    // when printing. Stage s, level l lands at position s * 60 + l, so stage 1, level 5 is entry
    // 65.
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 60; ++l) all += (all.empty() ? "[" : ",") + slotThresholds(s, l);
    std::printf("%s]\n", all.c_str());
    return SimRun::EXIT_OK;
}

// Prints the JSON only after a run that ended well. Otherwise stdout stays empty, the message goes
// to stderr and the run's own exit code is passed on.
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
    // Drops the command name. With no arguments the offset must be 0, since stepping past the end
    // of an empty vector is undefined.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    // Every command answers --help with the usage, before it reads the rest.
    if (command == "--help" || command == "-h" ||
        (!command.empty() && cli::OptionReader::asksForHelp(rest))) {
        std::fputs(kUsage, stdout);
        return SimRun::EXIT_OK;
    }
    if (command == "--version") {
        std::printf("vexmoor-sim %s\n", VEXMOOR_VERSION);
        return SimRun::EXIT_OK;
    }
    // Each command gets only the arguments after its name, reads its own options and returns the
    // exit code of the process.
    if (command == "run") return runCommand(rest);
    if (command == "thresholds") return thresholdsCommand(rest);
    if (command == "solve") return SimSolve::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "sheet") return SimSheet::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "judge") return SimJudge::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "validate") return SimValidate::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    // Reached with an unknown command and with none at all, since an empty name matches nothing
    // above.
    std::fputs(kUsage, stderr);
    return SimRun::EXIT_BAD_ARGUMENTS;
}
