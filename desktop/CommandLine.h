// The `vexmoor` command line: every option into LaunchOptions, or one line saying what is wrong.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/LaunchOptions.h"

namespace desktop {

class CommandLine {
public:
    enum class Outcome { RUN, HELP, VERSION, ERROR };
    struct Result {
        Outcome outcome = Outcome::RUN;
        engine::LaunchOptions options;
        // For ERROR: one line naming the option, without the program name.
        std::string error;
    };

    // `args` without the program name. `environmentServer` is VEXMOOR_SERVER (empty if unset);
    // `defaultServer`, `defaultResources` and `defaultDataDir` come from the build and the user.
    static Result parse(const std::vector<std::string>& args, const std::string& environmentServer,
                        const std::string& defaultServer, const std::string& defaultResources,
                        const std::string& defaultDataDir);
    static std::string usage();

    // What the desktop programs' main() does with its arguments: parse them with VEXMOOR_SERVER,
    // the build's defaults and the user's data folder; on --help print the usage, on a bad option
    // one line "vexmoor: ..." to stderr. False then, with the exit code main returns in `exitCode`.
    static bool parseMain(int argc, char** argv, const std::string& defaultServer,
                          const std::string& defaultResources, engine::LaunchOptions& options, int& exitCode);
};

}  // namespace desktop
