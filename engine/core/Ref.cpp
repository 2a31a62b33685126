/*
 * Keeps one atomic count per object and a process-wide count of live objects, which the
 * constructor raises and the destructor lowers.
 */
#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Ref() {
    g_liveRefs.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    g_liveRefs.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retain() {
    // Relaxed order is enough because the caller must already hold a reference.
    referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    // acq_rel: the thread that deletes must see every write made before other threads released.
    unsigned before = referenceCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of an object without references");
    // The value before the subtraction was 1, so this call dropped the last reference; no member
    // may be touched afterwards.
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

unsigned Ref::getReferenceCount() const {
    return referenceCount_.load(std::memory_order_relaxed);
}

long Ref::liveCount() {
    return g_liveRefs.load(std::memory_order_relaxed);
}

}  // namespace engine
