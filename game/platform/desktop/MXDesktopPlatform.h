// The one call the desktop shell makes to give the game its platform: the desktop backend for this
// run (machine facts, the opener unless headless, the `--social` profile) and the forwarding of
// the lives rules' local notifications.
#pragma once

#include <functional>
#include <string>

class MXDesktopBridge;

class MXDesktopPlatform {
public:
    // False, with a one-line reason, when the social profile cannot be used; nothing is installed
    // then. Installing again replaces the backend.
    struct Options {
        // The simulated social provider's profile (--social); empty: none.
        std::string socialFile;
        // Where the device identity is kept; empty: the engine's writable path.
        std::string dataDir;
        // No desktop to open a browser or a mail composer on.
        bool headless = false;
        // What OK in the exit confirmation does.
        std::function<void()> leave;
    };
    static bool install(const Options& options, std::string* error);
    // Back to the silent platform (the shell calls it when the run ends).
    static void uninstall();
    // The installed desktop backend, or null.
    static MXDesktopBridge* installed();
};
