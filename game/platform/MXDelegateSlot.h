// The one registered delegate of a platform service, with the kind of request it waits for.
// Results are delivered while the slot is locked, so a screen that clears itself on the way out
// waits for a result being delivered to it and never hears a later one. The lock is recursive:
// a delegate may start its next request from inside a result.
#pragma once

#include <mutex>

template <typename Delegate>
class MXDelegateSlot {
public:
    void set(Delegate* delegate, int kind = 0) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        delegate_ = delegate;
        kind_ = kind;
    }

    // Clears only when `expected` is the registered one: a screen leaving does not cut off the
    // screen that took over.
    void clear(Delegate* expected) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (delegate_ == expected) {
            delegate_ = nullptr;
            kind_ = 0;
        }
    }

    Delegate* get() {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        return delegate_;
    }

    int kind() {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        return kind_;
    }

    // Calls `deliver(delegate)` when a delegate is registered (and, if `kind` is not negative,
    // waits for that kind of request); false when nothing was delivered.
    template <typename Deliver>
    bool deliver(Deliver&& deliver, int kind = -1) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (!delegate_ || (kind >= 0 && kind_ != kind)) return false;
        deliver(delegate_);
        return true;
    }

private:
    std::recursive_mutex mutex_;
    Delegate* delegate_ = nullptr;
    int kind_ = 0;
};
