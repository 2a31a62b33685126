// The one call the desktop shell makes to give the game its platform: the desktop backend for this
// run (machine facts, the opener unless headless, the `--social` profile) and the forwarding of
// the lives rules' local notifications.
#pragma once

#include <string>

#include "engine/backend/LaunchOptions.h"

class MXDesktopBridge;

class MXDesktopPlatform {
public:
    // False, with a one-line reason, when the social profile cannot be used; nothing is installed
    // then. Installing again replaces the backend.
    static bool install(const engine::LaunchOptions& options, std::string* error);
    // Back to the silent platform (the shell calls it when the run ends).
    static void uninstall();
    // The installed desktop backend, or null.
    static MXDesktopBridge* installed();
};
