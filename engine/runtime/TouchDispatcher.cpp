/*
 * Turns the events of single fingers into calls on the registered delegates. handleTouch keeps one
 * Touch per finger in touches_ from down to up and passes it to dispatch, which goes through the
 * targeted handlers and, unless one of them swallows the touch, the standard ones. Each targeted
 * handler remembers the touches it claimed, and this decides whether it hears the later phases.
 * Handlers are shared pointers, so a snapshot outlives removals made by a running delegate, and
 * the alive flag makes the loop skip those.
 */
#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>
#include <set>

#include "engine/runtime/Event.h"
#include "engine/runtime/TouchDelegate.h"

namespace engine {

// The delegate is not owned and may be gone once it is removed, so alive has to be checked before
// each call through the pointer.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool targeted = false;
    bool swallows = false;
    bool alive = true;
    // Touches this targeted handler claimed in began.
    std::set<Touch*> claimed;
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insertHandler(std::shared_ptr<Handler> handler) {
    auto& list = handler->targeted ? targeted_ : standard_;
    // Before the first handler of equal or higher priority: among equals the newest comes first.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const auto& h) { return h->priority >= handler->priority; });
    // Into priorities -1, 0, 5 a new 0 goes in second, ahead of the old 0.
    list.insert(pos, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    // A delegate is in one list at most, which lets removeDelegate and setPriority stop at the
    // first match.
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = true;
    handler->swallows = swallowsTouches;
    insertHandler(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    insertHandler(std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->delegate == delegate) {
                (*it)->alive = false;
                // A running dispatch may still hold this handler in its snapshot; it then sees the
                // cleared flag.
                list->erase(it);
                return;
            }
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& h : *list) h->alive = false;
        list->clear();
    }
    // No cancel is sent. Moves and ends of fingers still down are ignored until their next down.
    touches_.clear();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->delegate == delegate) {
                // This copy keeps the handler and its claimed touches through the erase. A
                // dispatch already running goes on in its old order.
                std::shared_ptr<Handler> handler = *it;
                list->erase(it);
                handler->priority = priority;
                insertHandler(std::move(handler));
                return;
            }
        }
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    auto has = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h->delegate == delegate; });
    };
    return has(targeted_) || has(standard_);
}

std::size_t TouchDispatcher::delegateCount() const {
    return targeted_.size() + standard_.size();
}

void TouchDispatcher::handleTouch(Phase phase, int id, const Vec2& location, Touch::Source source) {
    auto it = touches_.find(id);
    if (phase == Phase::BEGAN) {
        if (it != touches_.end()) {
            // The end of the earlier touch was lost: finish it before the new one begins.
            RefPtr<Touch> old = it->second;
            // Out of the map before the call, since a delegate may come back into handleTouch and
            // change the map; old keeps the touch alive meanwhile.
            touches_.erase(it);
            if (dispatchEvents_) dispatch(Phase::CANCELLED, old.get());
        }
        RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(id, location, source));
        touches_[id] = touch;
        if (dispatchEvents_) dispatch(Phase::BEGAN, touch.get());
        return;
    }
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    // An end moves the touch too, so delegates see where the finger lifted.
    touch->moveTo(location);
    // The finger already counts as up when the delegates hear of it, and the local reference keeps
    // the touch alive until they return.
    if (phase == Phase::ENDED || phase == Phase::CANCELLED) touches_.erase(id);
    if (dispatchEvents_) dispatch(phase, touch.get());
}

void TouchDispatcher::cancelAllTouches() {
    std::map<int, RefPtr<Touch>> touches;
    // Swapped out so that delegates can begin or end touches without disturbing the loop.
    // dispatchEvents_ is not consulted here.
    touches.swap(touches_);
    for (auto& entry : touches) dispatch(Phase::CANCELLED, entry.second.get());
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch) {
    Event event;
    bool swallowed = false;
    // Snapshots: handlers may add or remove handlers (themselves too) while being called.
    std::vector<std::shared_ptr<Handler>> targeted = targeted_;
    for (auto& handler : targeted) {
        if (!handler->alive) continue;
        bool claimed = false;
        if (phase == Phase::BEGAN) {
            claimed = handler->delegate->ccTouchBegan(touch, &event);
            // The delegate may have removed itself during the call. Then no claim is recorded, but
            // its answer still counts for swallowing below.
            if (claimed && handler->alive) handler->claimed.insert(touch);
        } else if (handler->claimed.count(touch)) {
            claimed = true;
            if (phase == Phase::MOVED) {
                handler->delegate->ccTouchMoved(touch, &event);
            } else {
                // The claim ends before the call, so the set does not keep a pointer to a touch
                // that is about to be released.
                handler->claimed.erase(touch);
                if (phase == Phase::ENDED)
                    handler->delegate->ccTouchEnded(touch, &event);
                else
                    handler->delegate->ccTouchCancelled(touch, &event);
            }
        }
        // Claiming alone does not stop the touch; the handler must also swallow. Later targeted
        // handlers are then not asked, so they get no claim on it.
        if (claimed && handler->swallows) {
            swallowed = true;
            break;
        }
    }
    if (swallowed) return;
    std::vector<Touch*> touches{touch};
    // Taken after the targeted handlers ran, so standard handlers they added or removed are
    // already accounted for.
    std::vector<std::shared_ptr<Handler>> standard = standard_;
    for (auto& handler : standard) {
        if (!handler->alive) continue;
        switch (phase) {
            case Phase::BEGAN:
                handler->delegate->ccTouchesBegan(touches, &event);
                break;
            case Phase::MOVED:
                handler->delegate->ccTouchesMoved(touches, &event);
                break;
            case Phase::ENDED:
                handler->delegate->ccTouchesEnded(touches, &event);
                break;
            case Phase::CANCELLED:
                handler->delegate->ccTouchesCancelled(touches, &event);
                break;
        }
    }
}

}  // namespace engine
