/*
 * Sorts platform events into touches, which are converted to design points and queued with the
 * Director, and the rest, which map to one Director or dispatcher call each. The result tells the
 * caller whether the event was the game's, not whether it had an effect.
 */
#include "engine/runtime/InputDelivery.h"

#include <cmath>

#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

namespace {

// Leaves the phase unset when it returns false, so the caller may read it only after true.
bool touchPhase(InputEvent::Kind kind, TouchDispatcher::Phase* phase) {
    switch (kind) {
        case InputEvent::Kind::TOUCH_BEGAN:
            *phase = TouchDispatcher::Phase::BEGAN;
            return true;
        case InputEvent::Kind::TOUCH_MOVED:
            *phase = TouchDispatcher::Phase::MOVED;
            return true;
        case InputEvent::Kind::TOUCH_ENDED:
            *phase = TouchDispatcher::Phase::ENDED;
            return true;
        case InputEvent::Kind::TOUCH_CANCELLED:
            *phase = TouchDispatcher::Phase::CANCELLED;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool InputDelivery::deliver(const InputEvent& event) {
    Director* director = Director::getInstance();
    TouchDispatcher::Phase phase;
    if (touchPhase(event.kind, &phase)) {
        // A platform that sends a position that is not a number sends nothing usable.
        if (!std::isfinite(event.x) || !std::isfinite(event.y)) return true;
        // Flips y before scaling: in a 960x640 window a touch at y 100 from the top is 540 from
        // the bottom, and at 2 pixels per point that is 270.
        const float height = director->getWindowSize().height;
        director->queueTouch(phase, event.pointer, director->windowToDesign(Vec2(event.x, height - event.y)),
                             event.source);
        return true;
    }
    switch (event.kind) {
        case InputEvent::Kind::CANCEL_ALL_TOUCHES:
            // Called on the dispatcher directly, not queued like touches and keys.
            director->getTouchDispatcher()->cancelAllTouches();
            return true;
        case InputEvent::Kind::BACK_KEY:
            director->queueBackKey();
            return true;
        case InputEvent::Kind::MENU_KEY:
            director->queueMenuKey();
            return true;
        case InputEvent::Kind::RESIZED:
            director->setWindowSize(event.width, event.height);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
