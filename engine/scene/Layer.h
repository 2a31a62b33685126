// A full-screen node that can take touches and the hardware keys. With touch on, it registers
// itself with the touch dispatcher when it enters the stage (before its children do, so their
// handlers of equal priority are served first) and unregisters when it leaves.
#pragma once

#include "engine/runtime/KeypadDelegate.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    // Standard: all touches at once (ccTouches*). Targeted: one by one (ccTouch*), claimed in began.
    enum class TouchMode { ALL_AT_ONCE, ONE_BY_ONE };

    static Layer* create();
    ~Layer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // Takes effect at the next registration (re-registers at once when registered).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Only for the targeted mode; on by default.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers with the touch dispatcher by mode, priority and swallow flag; layers with their
    // own registration rule override it.
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

private:
    void reregister();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::ALL_AT_ONCE;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace engine
