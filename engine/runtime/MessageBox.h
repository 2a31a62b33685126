// The engine's message box. It never blocks: each box is recorded (tests read the list) and
// forwarded to the EngineEvents listener, which on the desktop shows it in the game.
#pragma once

#include <string>
#include <vector>

namespace engine {

class MessageBox {
public:
    struct Entry {
        std::string title;
        std::string text;
    };

    static void show(const std::string& title, const std::string& text);
    // Every box shown since the last clear, oldest first.
    static std::vector<Entry> shown();
    static void clear();
};

}  // namespace engine
