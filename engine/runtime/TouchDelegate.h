// Receiver of touches. Targeted (one-by-one) handlers get ccTouch*, one touch at a time, and claim
// a touch by returning true from ccTouchBegan; standard handlers get ccTouches* with every
// unswallowed touch of the event.
#pragma once

#include <vector>

namespace engine {

class Event;
class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool ccTouchBegan(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
        return false;
    }
    virtual void ccTouchMoved(Touch* touch, Event* event) { (void)touch, (void)event; }
    virtual void ccTouchEnded(Touch* touch, Event* event) { (void)touch, (void)event; }
    virtual void ccTouchCancelled(Touch* touch, Event* event) { (void)touch, (void)event; }

    virtual void ccTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
        (void)touches, (void)event;
    }
    virtual void ccTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
        (void)touches, (void)event;
    }
    virtual void ccTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
        (void)touches, (void)event;
    }
    virtual void ccTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
        (void)touches, (void)event;
    }
};

}  // namespace engine
