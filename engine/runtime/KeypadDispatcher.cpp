/*
 * Keeps one shared entry per delegate and sends each key to a copy of the list. Delegates may
 * therefore add or remove themselves or others from inside a key callback: the copy keeps the loop
 * valid, and the alive flag, shared with it, silences entries removed meanwhile.
 */
#include "engine/runtime/KeypadDispatcher.h"

#include <algorithm>

#include "engine/runtime/KeypadDelegate.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    entries_.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->delegate == delegate) {
            (*it)->alive = false;
            entries_.erase(it);
            return;
        }
    }
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->delegate == delegate; });
}

void KeypadDispatcher::dispatchBackClicked() {
    // A delegate added during the callbacks is not in this copy and first hears the next key.
    auto entries = entries_;
    for (auto& e : entries)
        if (e->alive) e->delegate->keyBackClicked();
}

void KeypadDispatcher::dispatchMenuClicked() {
    auto entries = entries_;
    for (auto& e : entries)
        if (e->alive) e->delegate->keyMenuClicked();
}

}  // namespace engine
