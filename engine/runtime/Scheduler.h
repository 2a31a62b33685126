// Timed callbacks and per-frame updates, ticked once per frame by the Director. Targets are plain
// pointers (usually nodes); a target must unschedule itself before it goes away (Node does).
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of the system's own updates (the action manager) so they come before any other.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (0 = every frame) after an initial `delay`,
    // `repeat` + 1 times in all (REPEAT_FOREVER: until unscheduled). The callback gets the time
    // since it last ran. A (target, key) pair that is already scheduled keeps its state and only
    // takes the new interval.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    // Runs once after `delay` seconds (0: at the next tick).
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update of a target; lower priority runs first, equal priority in order of
    // scheduling. Scheduling again replaces the callback and priority.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);

    // Removes every timer and the update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target keeps its callbacks but none runs until it is resumed. Callbacks scheduled
    // for a paused target start paused.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // One tick: timers (in order of scheduling), then per-frame updates by priority. Callbacks
    // scheduled during a tick first run at the next one.
    void update(float dt);

    // Number of live timers plus updates (tests).
    std::size_t callbackCount() const;

private:
    struct Timer;
    struct Update;

    void markPaused(void* target, bool paused);
    // Erases the entry at `at`, keeping it alive while the entries of its kind are running.
    template <typename Entry>
    typename std::vector<std::shared_ptr<Entry>>::iterator retire(
        std::vector<std::shared_ptr<Entry>>& entries,
        typename std::vector<std::shared_ptr<Entry>>::iterator at);

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    // Reused each tick so a steady frame allocates nothing.
    std::vector<Timer*> timerSnapshot_;
    std::vector<Update*> updateSnapshot_;
    enum class Phase { IDLE, TIMERS, UPDATES };
    Phase phase_ = Phase::IDLE;
    std::vector<std::shared_ptr<Timer>> retiredTimers_;
    std::vector<std::shared_ptr<Update>> retiredUpdates_;
    std::unordered_map<void*, bool> pausedTargets_;
    unsigned long long nextSequence_ = 0;
};

}  // namespace engine
