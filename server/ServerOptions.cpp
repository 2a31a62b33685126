/*
 * Turns the command line into a ServerOptions or a one-line reason for refusing it. parse walks
 * the arguments with an OptionReader, checks each name and value as it comes, and looks for the
 * two required options once the walk is over. A port of -1 and an empty databasePath mean not
 * given.
 */
#include "ServerOptions.h"

#include "cli/OptionReader.h"

namespace gameserver {

// Fixed at compile time by the macro; levelsPath starts with it and --levels replaces it.
std::string ServerOptions::defaultLevelsPath() {
    return VEXMOOR_DEFAULT_LEVELS;
}

// Limits and defaults are repeated here by hand, so a change to them in parse or the header has to
// be made here too.
const char* ServerOptions::usage() {
    return "usage: vexmoor-server --db FILE|postgresql://USER@HOST:PORT/NAME --port P [--host 127.0.0.1] "
           "[--config FILE] [--levels DIR] [--threads N]\n"
           "  --db FILE      SQLite database, created on first start; or a postgresql:// address\n"
           "                 (the schema is created there), shared by many server processes\n"
           "  --port P       TCP port; 0 picks a free one (printed as \"listening on HOST:PORT\")\n"
           "  --host ADDR    address to listen on (default 127.0.0.1)\n"
           "  --config FILE  JSON settings (life period, application version); defaults when absent\n"
           "  --levels DIR   the game's level files, for each level's highest score\n"
           "                 (default: the levels of the build's source tree)\n"
           "  --threads N    threads running requests, 1 to 1024 (default: http.worker_threads of\n"
           "                 the configuration, else one per core the process may use, at least 4)\n"
           "  --version      print the version and exit\n"
           "  --help         show this help\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServerOptions options;
    cli::OptionReader reader(arguments);
    while (reader.next()) {
        const std::string& name = reader.name();
        // Returns at once, so --help works without --db and --port.
        if (reader.isHelp() || name == "--version") {
            (reader.isHelp() ? options.help : options.version) = true;
            return options;
        }
        // The final else below takes whatever is left as --port, so a new option needs both its
        // name here and a branch of its own.
        if (name != "--db" && name != "--port" && name != "--host" && name != "--config" &&
            name != "--levels" && name != "--threads") {
            reader.unknown();
            break;
        }
        std::string value;
        if (!reader.value(&value)) break;
        // An empty address, path or port is a slip of the shell, not a wish for the default.
        if (value.empty()) {
            reader.invalid("must not be empty", value);
        } else if (name == "--db") {
            options.databasePath = value;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--config") {
            options.configPath = value;
        } else if (name == "--levels") {
            options.levelsPath = value;
        } else if (name == "--threads") {
            // The length limit keeps stoul from overflowing, and the digit test rules out signs
            // and spaces. 10000 is too long and becomes 0, which is refused.
            bool digits = value.size() <= 4 && value.find_first_not_of("0123456789") == std::string::npos;
            options.threads = digits ? static_cast<unsigned>(std::stoul(value)) : 0;
            if (options.threads < 1 || options.threads > 1024)
                reader.invalid("must be a number from 1 to 1024", value);
        } else {
            bool digits = value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
            options.port = digits ? std::stoi(value) : -1;
            if (options.port < 0 || options.port > 65535)
                reader.invalid("must be a number from 0 to 65535", value);
        }
    }
    // Comes before the checks for required options: a refused --port abc leaves port at -1 and
    // would otherwise be reported as missing.
    if (reader.failed()) {
        error = reader.error();
        return std::nullopt;
    }
    if (options.databasePath.empty()) {
        error = "--db FILE or --db postgresql://... is required";
        return std::nullopt;
    }
    if (options.port < 0) {
        error = "--port P is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace gameserver
