#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gameserver {

// The command line: --db FILE --port P [--host ADDRESS] [--config FILE].
struct ServerOptions {
    std::string databasePath;
    int port = -1;
    std::string host = "127.0.0.1";
    std::string configPath;
    bool help = false;
    bool version = false;

    // On failure returns nothing and sets error to a one-line reason.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
};

}  // namespace gameserver
