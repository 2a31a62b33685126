/*
 * Carries key presses from any thread to the current receiver. The queued work looks the receiver
 * up when it runs, so a press goes to whoever is registered then, not when it was queued. The
 * mutex guards the receiver and its token together.
 */
#include "engine/runtime/KeyInput.h"

#include <mutex>

#include "engine/runtime/Director.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    KeyInput::Receiver receiver;
    int token = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int KeyInput::setReceiver(Receiver receiver) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().receiver = std::move(receiver);
    return ++state().token;
}

void KeyInput::clear(int token) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // If screen A got token 1 and screen B then got 2, A's late clear(1) leaves B's receiver in
    // place.
    if (state().token == token) state().receiver = nullptr;
}

void KeyInput::queue(const Press& press) {
    Director::getInstance()->runOnMainThread([press]() { deliver(press); });
}

void KeyInput::deliver(const Press& press) {
    Receiver receiver;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Copied so the call happens without the lock; a receiver may then call setReceiver or
        // clear without deadlocking.
        receiver = state().receiver;
    }
    if (receiver) receiver(press);
}

bool KeyInput::parse(const std::string& text, Press* press) {
    Press p;
    std::string rest = text;
    for (;;) {
        const auto plus = rest.find('+');
        // A plus at the very end is not a separator: "ctrl++" gives the key "+" with ctrl, while
        // "ctrl+" is refused below.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "ctrl") {
            p.ctrl = true;
        } else if (modifier == "shift") {
            p.shift = true;
        } else {
            return false;
        }
        rest = rest.substr(plus + 1);
    }
    if (rest.empty() || (rest.size() > 1 && rest.find('+') != std::string::npos)) return false;
    p.key = rest;
    *press = p;
    return true;
}

}  // namespace engine
