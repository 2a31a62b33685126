// Where the lives rules send their local notifications. The latest calls are recorded (tests and
// the desktop read them); the bridge installs a sink that forwards to the platform's local
// notifications.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class BKLocalNotification {
public:
    struct Call {
        // false: scheduled; true: cancelled (text and delay are then empty).
        bool cancel = false;
        int id = 0;
        std::string text;
        double delaySeconds = 0;
    };
    using Sink = std::function<void(const Call&)>;

    // Schedules notification `id` to fire `delaySeconds` from now, replacing one of the same id.
    static void schedule(int id, const std::string& text, double delaySeconds);
    static void cancel(int id);

    // Replaces the forwarding sink; an empty sink only records.
    static void setSink(Sink sink);
    // How many of the latest calls are kept.
    static constexpr std::size_t kRecordLimit = 64;

    // The latest calls since the last clear (at most kRecordLimit), oldest first.
    static std::vector<Call> calls();
    static void clear();

private:
    static void deliver(const Call& call);
};
