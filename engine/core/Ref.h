// Reference counting shared by every engine object. A new object starts with one reference owned by
// its creator; `create(...)` factories hand that reference to the autorelease pool so the object
// lives until the end of the frame unless something retains it.
#pragma once

#include <atomic>

namespace engine {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes. Safe from any thread (HTTP workers release
    // their requests).
    void release();
    // Queues one release for the end of the current frame and returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const;

    // Number of Ref objects alive in the process; tests use it to prove nothing leaks.
    static long liveCount();

private:
    std::atomic<unsigned> referenceCount_{1};
};

}  // namespace engine
