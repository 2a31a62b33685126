/*
 * Checks addresses and starts one child process for each address opened. The address tests are
 * separate from open(), which passes on whatever it is given, so callers test first. Started
 * children are remembered by pid and collected on a later open(), on waitForAll() or at
 * destruction.
 */
#include "platform/desktop/MXDesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>

extern char** environ;

namespace {

// `minimum` more characters must follow the scheme.
bool startsWithScheme(const std::string& address, const std::string& scheme, std::size_t minimum) {
    if (address.size() < scheme.size() + minimum) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    }
    // Control characters never belong in an address handed to another program.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

MXDesktopOpener::MXDesktopOpener(std::string program) : program_(std::move(program)) {}

MXDesktopOpener::~MXDesktopOpener() {
    // Does not wait: an opener still running outlives this object.
    reap(false);
}

bool MXDesktopOpener::isWebAddress(const std::string& address) {
    return startsWithScheme(address, "http://", 1) || startsWithScheme(address, "https://", 1);
}

bool MXDesktopOpener::isMailAddress(const std::string& address) {
    return startsWithScheme(address, "mailto:", 0);
}

bool MXDesktopOpener::open(const std::string& address) {
    reap(false);
    if (program_.empty()) return false;
    // argv wants writable, zero-terminated characters, hence the copies.
    std::vector<char> programArg(program_.begin(), program_.end());
    programArg.push_back('\0');
    std::vector<char> addressArg(address.begin(), address.end());
    addressArg.push_back('\0');
    char* argv[] = {programArg.data(), addressArg.data(), nullptr};

    // The opener reads nothing from the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int result = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Success means only that the child was started, not that it showed anything.
    if (result != 0) return false;
    children_.push_back(pid);
    return true;
}

void MXDesktopOpener::reap(bool wait) {
    auto finished = [wait](pid_t pid) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // 0 means still running, so the pid stays. An error other than EINTR, such as no such
        // child, also drops it, or it would be asked for forever.
        return done != 0;
    };
    children_.erase(std::remove_if(children_.begin(), children_.end(), finished), children_.end());
}
