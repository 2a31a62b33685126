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
    std::vector<Ref*> draining;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draining.swap(objects_);
    }
    // Released outside the lock: destructors may autorelease again.
    for (Ref* object : draining) object->release();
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
