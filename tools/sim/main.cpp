// vexmoor-sim: plays, solves and validates level files headless.
#include <cstdio>
#include <string>
#include <vector>

#include "BuildSettings.h"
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
    "                       [--throw-at F:X,Y]... [--waits S,S...]\n"
    "           --waits: seconds to wait before each --throw, counted from when the level is ready\n"
    "           for it (quiet for 30 frames); missing entries are 0\n"
    "       vexmoor-sim solve --level FILE [--stage S] [--index L] [--character C] [--jobs N]\n"
    "       vexmoor-sim validate [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR]\n"
    "       vexmoor-sim judge [--levels DIR] [--solutions FILE] [--jobs N] [--resources DIR]\n"
    "                         [--only S-L,...] [--json]\n"
    "       vexmoor-sim sheet --stage S --out FILE.png [--levels DIR] [--resources DIR]\n"
    "           (pages FILE-1.png .. FILE-10.png, six levels each)\n"
    "       vexmoor-sim --version\n";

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
    if (command == "solve") return SimSolve::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "sheet") return SimSheet::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "judge") return SimJudge::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    if (command == "validate") return SimValidate::main(rest, VEXMOOR_DEFAULT_RESOURCES);
    std::fputs(kUsage, stderr);
    return SimRun::EXIT_BAD_ARGUMENTS;
}
