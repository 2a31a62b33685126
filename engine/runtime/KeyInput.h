// Keys beyond back and menu, for a screen that edits: letters and digits with Ctrl and Shift,
// Delete, Return, the arrows and the mouse wheel ("wheelup", "wheeldown"). One receiver at a time; presses
// are handed to it at the start of the next frame on the main thread, like touches.
#pragma once

#include <functional>
#include <string>

namespace engine {

class KeyInput {
public:
    struct Press {
        std::string key;  // "a".."z", "0".."9", "delete", "return", "left", "right", "up", "down", "wheelup",
                          // "wheeldown"
        bool ctrl = false;
        bool shift = false;
    };
    using Receiver = std::function<void(const Press&)>;

    // Replaces the receiver; an empty one drops presses. Returns a number that clear() takes, so
    // a screen that leaves removes only its own receiver.
    static int setReceiver(Receiver receiver);
    static void clear(int token);
    // Any thread.
    static void queue(const Press& press);
    // "ctrl+shift+z" -> {z, ctrl, shift}; false for an empty name.
    static bool parse(const std::string& text, Press* press);

private:
    static void deliver(const Press& press);
};

}  // namespace engine
