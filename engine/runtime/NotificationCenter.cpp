/*
 * Keeps a mutex-guarded list of observers and calls the matching ones when a name is posted.
 * Posting collects shared pointers under the lock and makes the calls after releasing it, so an
 * observer removed by an earlier callback is still valid memory but is skipped through its alive
 * flag.
 */
#include "engine/runtime/NotificationCenter.h"

#include <algorithm>

#include "engine/runtime/Director.h"
#include "engine/runtime/EngineEvents.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name, Ref* object) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Target and name form the key. A second registration with another callback or object is
    // ignored and the first stays in force.
    for (auto& o : observers_)
        if (o->target == target && o->name == name) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->callback = std::move(callback);
    observer->name = name;
    observer->object = object;
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->alive = false;
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    int removed = 0;
    for (auto& o : observers_) {
        if (o->target == target) {
            o->alive = false;
            ++removed;
        }
    }
    // The flags set above also pick what to erase, and posts already under way see them through
    // the shared pointers.
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return !o->alive; }),
        observers_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& o : observers_) {
            // A null object on either side matches everything: an observer registered for object A
            // hears posts with A or null, but not with B.
            if (o->name == name && (o->object == nullptr || object == nullptr || o->object == object))
                matching.push_back(o);
        }
    }
    // The listener hears every post, even one that no observer matches, and before the observers
    // do.
    if (EngineEvents* events = Director::getInstance()->getEventsListener()) events->onNotification(name);
    // Called outside the lock so observers may add and remove observers.
    for (auto& o : matching)
        if (o->alive) o->callback(object);
}

// Ignores the object filter, matching the key that addObserver uses.
bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_.size();
}

}  // namespace engine
