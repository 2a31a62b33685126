// Runs the game on the desktop: sets the engine up from the launch options (folders, language,
// seed, sound, event trace), opens the window or the headless backend, calls the game's launch
// and drives the frames, the input script and the screenshots until the run ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/LaunchOptions.h"
#include "engine/runtime/InputEvent.h"

namespace engine {
class DisplayBackend;
class EventTrace;
}  // namespace engine

namespace desktop {

class DesktopShell {
public:
    // Exit codes of `vexmoor`.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILURE_AT_RUN = 1;
    static constexpr int EXIT_BAD_INPUT = 2;

    // Starts the game's first scene; false if the game could not start. A reason put in
    // *badInput means something named on the command line was unusable (exit code 2).
    using Launch = std::function<bool(std::string* badInput)>;
    // Told when the window is minimised (false) and shown again (true).
    using VisibilityHook = std::function<void(bool shown)>;

    explicit DesktopShell(desktop::LaunchOptions options);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    void setVisibilityHook(VisibilityHook hook) { visibilityHook_ = std::move(hook); }
    // Runs before every headless frame: headless time is virtual, so the game may wait there
    // for work of other threads (network transfers) and every run gives the same frames.
    using FrameGate = std::function<void()>;
    void setHeadlessFrameGate(FrameGate gate) { frameGate_ = std::move(gate); }

    // The whole run; returns the exit code. Errors go to stderr as one line.
    int run(const Launch& launch);

private:
    int fail(int code, const std::string& message) const;
    // The window or off-screen surface the options ask for, with its painter; null with a reason.
    std::unique_ptr<engine::DisplayBackend> openBackend(std::string* error) const;
    // Hands the backend's input to the game and the visibility changes to the hook; false once
    // the window was closed.
    bool deliverInput(engine::DisplayBackend& backend);

    desktop::LaunchOptions options_;
    VisibilityHook visibilityHook_;
    FrameGate frameGate_;
    std::vector<engine::InputEvent> input_;
};

}  // namespace desktop
