#include "desktop/DesktopEvents.h"

#include "desktop/MessageBoxLayer.h"
#include "engine/backend/EventTrace.h"
#include "engine/runtime/Director.h"

namespace desktop {

DesktopEvents::DesktopEvents(engine::EventTrace* trace) : trace_(trace), mainThread_(std::this_thread::get_id()) {}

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
    engine::Director::getInstance()->runOnMainThread(
        [title, text] { MessageBoxLayer::showInRunningScene(title, text); });
}

void DesktopEvents::onNotification(const std::string& name) {
    if (trace_) trace_->onNotification(name);
}

}  // namespace desktop
