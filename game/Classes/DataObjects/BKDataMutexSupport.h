// Mixin for objects that guard their own data against platform-callback threads: one mutex,
// made with the object and gone with it.
#pragma once

#include <mutex>

class BKDataMutexSupport {
public:
    BKDataMutexSupport() = default;
    BKDataMutexSupport(const BKDataMutexSupport&) = delete;
    BKDataMutexSupport& operator=(const BKDataMutexSupport&) = delete;
    virtual ~BKDataMutexSupport() = default;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }

protected:
    std::mutex& mutex() { return mutex_; }

private:
    std::mutex mutex_;
};
