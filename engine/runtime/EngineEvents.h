// Optional listener for what the engine does that a trace or a test wants to see. The desktop
// event trace implements it. Calls come from the thread that caused the event.
#pragma once

#include <string>

namespace engine {

class EngineEvents {
public:
    virtual ~EngineEvents() = default;
    // A new scene became the running one (its name, or the first named child's).
    virtual void onSceneChanged(const std::string& name) { (void)name; }
    virtual void onMessageBox(const std::string& title, const std::string& text) { (void)title, (void)text; }
    virtual void onNotification(const std::string& name) { (void)name; }
};

}  // namespace engine
