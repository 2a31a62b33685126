// Observers by name. A post calls the matching observers synchronously on the posting thread,
// which may be any thread; observers may add or remove observers (themselves too) while a post
// is running.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // The observer hears posts of `name` whose object is `object`, or any post when either side's
    // object is null. `target` identifies the observer for removal. Adding the same (target,
    // name) twice keeps the first.
    void addObserver(void* target, Callback callback, const std::string& name, Ref* object = nullptr);
    template <class T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* object = nullptr) {
        addObserver(
            static_cast<void*>(target), [target, method](Ref* o) { (target->*method)(o); }, name, object);
    }
    void removeObserver(void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(void* target, const std::string& name) const;
    std::size_t observerCount() const;

private:
    struct Observer {
        void* target = nullptr;
        Callback callback;
        std::string name;
        Ref* object = nullptr;
        std::atomic<bool> alive{true};
    };

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
