// One thing a platform's window or view reported: a finger (or the mouse) touching, the back or
// menu key, the surface changing size, the app hidden or shown, the window closed. Backends and
// the phone's entry points make them; the shell hands them to the game (InputDelivery) or acts
// on them itself (visibility, quit).
#pragma once

#include "engine/runtime/Touch.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        TOUCH_BEGAN,
        TOUCH_MOVED,
        TOUCH_ENDED,
        TOUCH_CANCELLED,
        // Every finger down is cancelled (the window lost the focus).
        CANCEL_ALL_TOUCHES,
        BACK_KEY,
        MENU_KEY,
        RESIZED,
        HIDDEN,
        SHOWN,
        QUIT,
    };
    Kind kind = Kind::TOUCH_BEGAN;
    // Touches: the pointer's id and where it is, in the surface's units (window points on the
    // desktop, pixels on the phone) counted from the top left, as platforms count.
    int pointer = 0;
    float x = 0, y = 0;
    // A mouse aims at its pointer, a finger beside itself.
    Touch::Source source = Touch::Source::FINGER;
    // RESIZED: the new surface size in the same units.
    int width = 0, height = 0;

    static InputEvent touch(Kind kind, int pointer, float x, float y,
                            Touch::Source source = Touch::Source::FINGER) {
        InputEvent e;
        e.kind = kind;
        e.pointer = pointer;
        e.x = x;
        e.y = y;
        e.source = source;
        return e;
    }
    static InputEvent resized(int width, int height) {
        InputEvent e;
        e.kind = Kind::RESIZED;
        e.width = width;
        e.height = height;
        return e;
    }
    static InputEvent of(Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
};

}  // namespace engine
