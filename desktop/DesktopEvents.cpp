#include "desktop/DesktopEvents.h"

#include "desktop/MessageBoxLayer.h"
#include "engine/backend/EventTrace.h"
#include "engine/runtime/Director.h"

namespace desktop {

DesktopEvents::DesktopEvents(engine::EventTrace* trace)
    : trace_(trace), mainThread_(std::this_thread::get_id()) {}

void DesktopEvents::onSceneChanged(const std::string& name) {
    if (trace_) trace_->onSceneChanged(name);
}

void DesktopEvents::onMessageBox(const std::string& title, const std::string& text) {
    if (trace_) trace_->onMessageBox(title, text);
    // The node tree belongs to the main thread; a box asked for elsewhere, or before the first
    // scene runs, shows at the next frame.
    if (std::this_thread::get_id() == mainThread_ && engine::Director::getInstance()->getRunningScene()) {
        MessageBoxLayer::showInRunningScene(title, text);
        return;
    }
    showWhenASceneRuns(title, text, SCENE_WAIT_FRAMES);
}

void DesktopEvents::showWhenASceneRuns(const std::string& title, const std::string& text, int framesLeft) {
    engine::Director::getInstance()->runOnMainThread([title, text, framesLeft] {
        if (MessageBoxLayer::showInRunningScene(title, text) || framesLeft <= 0) return;
        // Queued work runs before the frame's scene change: the first scene may come in a moment.
        showWhenASceneRuns(title, text, framesLeft - 1);
    });
}

void DesktopEvents::onNotification(const std::string& name) {
    if (trace_) trace_->onNotification(name);
}

}  // namespace desktop
