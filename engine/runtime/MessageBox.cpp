/*
 * Records each box in a process-wide list under a mutex, then tells the listener, if one is set.
 */
#include "engine/runtime/MessageBox.h"

#include <mutex>

#include "engine/runtime/Director.h"
#include "engine/runtime/EngineEvents.h"

namespace engine {

namespace {
std::mutex g_boxMutex;
std::vector<MessageBox::Entry>& boxes() {
    // Never destroyed, so it stays usable while other statics are torn down at exit.
    static auto* list = new std::vector<MessageBox::Entry>();
    return *list;
}
}  // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        boxes().push_back({title, text});
    }
    // Outside the lock, so the listener may itself call shown or clear.
    if (EngineEvents* events = Director::getInstance()->getEventsListener())
        events->onMessageBox(title, text);
}

std::vector<MessageBox::Entry> MessageBox::shown() {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    return boxes();
}

void MessageBox::clear() {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    boxes().clear();
}

}  // namespace engine
