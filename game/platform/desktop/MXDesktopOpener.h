// Opens web and mail addresses with the desktop's opener program, started directly (no shell
// reads the address). Only http, https and mailto addresses are handed over.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class MXDesktopOpener {
public:
    // An empty program opens nothing (a headless run has no desktop to open on).
    explicit MXDesktopOpener(std::string program = "xdg-open");
    ~MXDesktopOpener();
    MXDesktopOpener(const MXDesktopOpener&) = delete;
    MXDesktopOpener& operator=(const MXDesktopOpener&) = delete;

    static bool isWebAddress(const std::string& address);
    static bool isMailAddress(const std::string& address);

    // Starts the opener with the address as its only argument; false when it could not start.
    bool open(const std::string& address);
    const std::string& program() const { return program_; }
    // Waits for every opener started so far to end (tests read what they were given).
    void waitForAll() { reap(true); }

private:
    // Collects openers that have finished; with `wait`, waits for all of them.
    void reap(bool wait);

    std::string program_;
    std::vector<pid_t> children_;
};
