/*
 * Runs posted tasks one at a time on a single thread. One mutex guards the queue and both flags;
 * one condition wakes the thread for work or for stopping, the other wakes those waiting for
 * idleness. Tasks run with the mutex released, so they may post more.
 */
#include "platform/desktop/MXCallbackWorker.h"

MXCallbackWorker::MXCallbackWorker() : thread_([this] { run(); }) {}

MXCallbackWorker::~MXCallbackWorker() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void MXCallbackWorker::post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void MXCallbackWorker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Stopping also ends the wait. A task must not call this: its own running flag would keep it
    // waiting.
    idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !running_); });
}

void MXCallbackWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) break;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task();
        // What the task held goes before the lock is taken again (a destructor may post).
        task = nullptr;
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}
