// Hands work from a platform thread to the main loop for an object that may be gone by then.
// The platform thread never takes a reference to the object (it may already be on its way out);
// the work runs only if the object still exists when the main loop gets to it. The relay lives in
// the object and is destroyed with it, on the main thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Director.h"

template <class Owner>
class SHMainLoopRelay {
public:
    explicit SHMainLoopRelay(Owner* owner) : owner_(std::make_shared<Owner*>(owner)) {}
    ~SHMainLoopRelay() { *owner_ = nullptr; }
    SHMainLoopRelay(const SHMainLoopRelay&) = delete;
    SHMainLoopRelay& operator=(const SHMainLoopRelay&) = delete;

    // Callable from any thread.
    void post(std::function<void(Owner*)> work) const {
        std::shared_ptr<Owner*> owner = owner_;
        engine::Director::getInstance()->runOnMainThread([owner, work] {
            if (*owner) work(*owner);
        });
    }

private:
    std::shared_ptr<Owner*> owner_;
};
