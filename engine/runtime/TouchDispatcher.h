// Routes touches to handlers: every targeted handler before every standard one; within each
// kind ascending priority (lower first) and, among equal priorities, the one registered last
// first. A targeted handler that claims a touch gets its moves and end; a swallowing one keeps a
// claimed touch from every later handler. Handlers are not owned; they remove themselves.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/runtime/Touch.h"

namespace engine {

class TouchDelegate;

class TouchDispatcher {
public:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate that is already registered (of either kind) does nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Moves the delegate to the new priority (as if registered last at that priority).
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    std::size_t delegateCount() const;

    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Delivers one finger's event; locations in design points. A move or end for a finger that is
    // not down is ignored; a second down for a finger that is down ends the old touch first.
    // A touch keeps the source of its down.
    void handleTouch(Phase phase, int id, const Vec2& location, Touch::Source source = Touch::Source::FINGER);
    // Cancels every finger that is down (the game lost focus).
    void cancelAllTouches();

private:
    struct Handler;
    void insertHandler(std::shared_ptr<Handler> handler);
    void dispatch(Phase phase, Touch* touch);

    std::vector<std::shared_ptr<Handler>> targeted_;
    std::vector<std::shared_ptr<Handler>> standard_;
    std::map<int, RefPtr<Touch>> touches_;
    bool dispatchEvents_ = true;
};

}  // namespace engine
