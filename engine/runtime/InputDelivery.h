// Hands a platform's input to the Director for the next frame: surface positions (origin top
// left) become design points (origin lower left) the way the Director scales its window, a new
// surface size becomes the window size. Main thread, as the Director's queues are.
#pragma once

#include "engine/runtime/InputEvent.h"

namespace engine {

class InputDelivery {
public:
    // False for what is not the game's input (hidden, shown, quit): the shell handles those.
    static bool deliver(const InputEvent& event);
};

}  // namespace engine
