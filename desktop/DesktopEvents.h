// What the desktop does with the engine's events: message boxes appear in the game, and with
// --events everything goes to the event trace too.
#pragma once

#include <string>
#include <thread>

#include "engine/runtime/EngineEvents.h"

namespace engine {
class EventTrace;
}

namespace desktop {

class DesktopEvents : public engine::EngineEvents {
public:
    // The trace may be null; the calling thread is taken as the main thread.
    explicit DesktopEvents(engine::EventTrace* trace);

    void onSceneChanged(const std::string& name) override;
    void onMessageBox(const std::string& title, const std::string& text) override;
    void onNotification(const std::string& name) override;

private:
    // How long a box waits for a running scene to show in before it is given up.
    static constexpr int SCENE_WAIT_FRAMES = 60;
    static void showWhenASceneRuns(const std::string& title, const std::string& text, int framesLeft);

    engine::EventTrace* trace_;
    std::thread::id mainThread_;
};

}  // namespace desktop
