#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/AutoreleaseScope.h"
#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    // Never destroyed: objects may still be autoreleased while the process exits.
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (AutoreleaseScope* scope = AutoreleaseScope::current()) {
        scope->addObject(object);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // The two lists trade places every drain, so neither is allocated again once both have grown
    // to a frame's usual number of objects.
    std::vector<Ref*> draining;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draining.swap(objects_);
        objects_.swap(spare_);
    }
    // Released outside the lock: destructors may autorelease again.
    for (Ref* object : draining) object->release();
    draining.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    // A drain started by one of those releases may have left its own list here; the larger stays.
    if (draining.capacity() > spare_.capacity()) spare_.swap(draining);
}

std::size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.size();
}

bool AutoreleasePool::contains(const Ref* object) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
