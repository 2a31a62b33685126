#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gameserver {

// The command line: --db FILE --port P [--host ADDRESS] [--config FILE] [--levels DIR] [--threads N].
struct ServerOptions {
    std::string databasePath;
    int port = -1;
    std::string host = "127.0.0.1";
    std::string configPath;
    // The game's level files, for the highest score of each level.
    std::string levelsPath = defaultLevelsPath();
    // Threads running requests; 0 leaves it to the configuration (one per core by default).
    unsigned threads = 0;
    bool help = false;
    bool version = false;

    // On failure returns nothing and sets error to a one-line reason.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
    static std::string defaultLevelsPath();
};

}  // namespace gameserver
