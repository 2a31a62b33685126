#include "BKLocalNotification.h"

#include <utility>

namespace {

// The lives rules run on the main thread, but the bridge may install its sink from another.
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

std::vector<BKLocalNotification::Call>& recorded() {
    static std::vector<BKLocalNotification::Call> calls;
    return calls;
}

BKLocalNotification::Sink& sink() {
    static BKLocalNotification::Sink current;
    return current;
}

}  // namespace

void BKLocalNotification::schedule(int id, const std::string& text, double delaySeconds) {
    Call call;
    call.id = id;
    call.text = text;
    call.delaySeconds = delaySeconds;
    deliver(call);
}

void BKLocalNotification::cancel(int id) {
    Call call;
    call.cancel = true;
    call.id = id;
    deliver(call);
}

void BKLocalNotification::setSink(Sink newSink) {
    std::lock_guard<std::mutex> guard(lock());
    sink() = std::move(newSink);
}

std::vector<BKLocalNotification::Call> BKLocalNotification::calls() {
    std::lock_guard<std::mutex> guard(lock());
    return recorded();
}

void BKLocalNotification::clear() {
    std::lock_guard<std::mutex> guard(lock());
    recorded().clear();
}

void BKLocalNotification::deliver(const Call& call) {
    Sink forward;
    {
        std::lock_guard<std::mutex> guard(lock());
        std::vector<Call>& calls = recorded();
        // The game schedules for as long as it runs; only the latest calls are worth keeping.
        if (calls.size() >= kRecordLimit)
            calls.erase(calls.begin(), calls.begin() + (calls.size() - kRecordLimit + 1));
        calls.push_back(call);
        forward = sink();
    }
    // Outside the lock: the sink may call back into the recorder.
    if (forward) forward(call);
}
