// vexmoor-sim: plays one level file headless and prints what happened as one JSON object.
#include <cstdio>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "SimOptions.h"
#include "SimRun.h"

namespace {
const char* const kUsage =
    "usage: vexmoor-sim run --level FILE [--stage S] [--index L] [--character C] [--seed N] [--dpi D]\n"
    "                       [--resources DIR] [--data-dir DIR] [--max-frames N] [--throw X,Y]...\n"
    "                       [--throw-at F:X,Y]...\n";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "run") {
        std::fputs(kUsage, stderr);
        return SimRun::EXIT_BAD_ARGUMENTS;
    }
    SimOptions options;
    std::string error;
    if (!SimOptions::parse(std::vector<std::string>(args.begin() + 1, args.end()), VEXMOOR_DEFAULT_RESOURCES,
                           options, error)) {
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
