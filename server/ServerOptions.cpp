#include "ServerOptions.h"

namespace gameserver {

const char* ServerOptions::usage() {
    return "usage: vexmoor-server --db FILE --port P [--host 127.0.0.1] [--config FILE]\n"
           "  --db FILE      SQLite database, created on first start\n"
           "  --port P       TCP port; 0 picks a free one (printed as \"listening on HOST:PORT\")\n"
           "  --host ADDR    address to listen on (default 127.0.0.1)\n"
           "  --config FILE  JSON settings (life period, application version); defaults when absent\n"
           "  --version      print the version and exit\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (name == "--version") {
            options.version = true;
            return options;
        }
        if (name != "--db" && name != "--port" && name != "--host" && name != "--config") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (name == "--db") {
            options.databasePath = value;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--config") {
            options.configPath = value;
        } else {
            bool digits = value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
            options.port = digits ? std::stoi(value) : -1;
            if (options.port < 0 || options.port > 65535) {
                error = "--port must be a number from 0 to 65535";
                return std::nullopt;
            }
        }
    }
    if (options.databasePath.empty()) {
        error = "--db FILE is required";
        return std::nullopt;
    }
    if (options.port < 0) {
        error = "--port P is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace gameserver
