// Lets the game ask the shell to end the run (the exit confirmation), from any thread.
#pragma once

namespace desktop {

class ShellControl {
public:
    static void requestQuit();
    static bool isQuitRequested();
    // Forgets a request (tests; the shell at start-up).
    static void clear();
};

}  // namespace desktop
