// The thread the desktop's platform answers come from, as the phone's Java shell answers on a
// thread of its own: tasks run one after another, in the order posted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class MXCallbackWorker {
public:
    MXCallbackWorker();
    // Ends the thread; tasks not yet started are dropped.
    ~MXCallbackWorker();
    MXCallbackWorker(const MXCallbackWorker&) = delete;
    MXCallbackWorker& operator=(const MXCallbackWorker&) = delete;

    // Callable from any thread, also from a running task.
    void post(std::function<void()> task);
    // Returns once no task is waiting or running (tasks posted by tasks included).
    void waitUntilIdle();
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
