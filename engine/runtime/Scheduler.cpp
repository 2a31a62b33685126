/*
 * Runs callbacks for targets as time advances: update() goes through the timers first, then
 * through the per-frame updates. Entries are shared pointers in two vectors. Removing one clears
 * its alive flag and takes it out of its vector, and retire() parks it while entries of its kind
 * run, so a callback can drop itself or others mid-tick. phase_ says which kind is running and so
 * which removals have to be parked. A pause is recorded twice: per target in pausedTargets_ for
 * entries added later, and on each entry for the tick loops.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <type_traits>

namespace engine {

namespace {
// Time differences below this count as equal, so float steps never add a frame to a timer.
constexpr double kEpsilon = 1e-4;
}  // namespace

// elapsed counts towards the next run and carries a remainder over, while sinceLastRun is the time
// reported to the callback and restarts at zero after every run. waitingForDelay makes the delay,
// not the interval, the first wait.
struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned timesRun = 0;
    double elapsed = 0;
    double sinceLastRun = 0;
    bool waitingForDelay = false;
    bool alive = true;
    bool paused = false;  // its target's, kept here so a tick need not look it up
};

struct Scheduler::Update {
    void* target = nullptr;
    int priority = 0;
    unsigned long long sequence = 0;
    Callback callback;
    bool alive = true;
    bool paused = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// With a delay the first run comes after the delay alone; without one it comes after a full
// interval. An empty callback is ignored, even for a pair that is already scheduled.
void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    for (auto& timer : timers_) {
        if (timer->alive && timer->target == target && timer->key == key) {
            // The old callback, repeat count and elapsed time stay, and so does the pause state.
            // With 0.4 elapsed and no delay pending, a new interval of 0.3 makes the timer due at
            // the next tick.
            timer->interval = std::max(0.0f, interval);
            return;
        }
    }
    if (paused) pausedTargets_[target] = true;
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = delay > 0;
    // The target may have been paused earlier; the timer then starts paused even if this call
    // passed false.
    timer->paused = isTargetPaused(target);
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
    schedule(std::move(callback), target, 0, 0, delay, isTargetPaused(target), key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->target == target && (*it)->key == key) {
            (*it)->alive = false;
            // The erase invalidates the iterator, so the loop has to end here. One match is enough
            // because schedule() does not add a second entry for the same pair.
            retire(timers_, it);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->alive && t->target == target && t->key == key; });
}

// A target has one update at most, as the old one goes first. With an empty callback the call only
// removes.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    unscheduleUpdate(target);
    if (!callback) return;
    if (paused) pausedTargets_[target] = true;
    auto update = std::make_shared<Update>();
    update->target = target;
    update->priority = priority;
    update->sequence = nextSequence_++;
    update->callback = std::move(callback);
    update->paused = isTargetPaused(target);
    // Kept sorted by (priority, order of scheduling).
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), update,
                                [](const auto& a, const auto& b) { return a->priority < b->priority; });
    // The position found is after all equal priorities: with 0, 0, 5 in the list a new 0 goes in
    // third.
    updates_.insert(pos, std::move(update));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto it = updates_.begin(); it != updates_.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->alive = false;
            retire(updates_, it);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if ((*it)->target == target) {
            (*it)->alive = false;
            // retire() returns the entry after the erased one, so this branch takes no step of its
            // own.
            it = retire(timers_, it);
        } else {
            ++it;
        }
    }
    unscheduleUpdate(target);
    // The pause is forgotten too: what is next scheduled for this address starts unpaused unless
    // that call asks for a pause.
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    // A running loop still holds plain pointers to these entries and skips them by this flag.
    for (auto& t : timers_) t->alive = false;
    for (auto& u : updates_) u->alive = false;
    // Only the kind now running is parked. The other vector can go at once, as no snapshot points
    // to its entries.
    if (phase_ == Phase::TIMERS)
        for (auto& t : timers_) retiredTimers_.push_back(std::move(t));
    if (phase_ == Phase::UPDATES)
        for (auto& u : updates_) retiredUpdates_.push_back(std::move(u));
    timers_.clear();
    updates_.clear();
    pausedTargets_.clear();
}

void Scheduler::pauseTarget(void* target) {
    pausedTargets_[target] = true;
    markPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    pausedTargets_.erase(target);
    markPaused(target, false);
}

// The tick reads the entry's flag just before each call, so a pause made by one callback already
// holds back the entries after it in the same tick.
void Scheduler::markPaused(void* target, bool paused) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = paused;
    for (auto& u : updates_)
        if (u->target == target) u->paused = paused;
}

// The pointer is moved out before the erase, so a running callback and its captures outlive their
// own removal.
template <typename Entry>
typename std::vector<std::shared_ptr<Entry>>::iterator Scheduler::retire(
    std::vector<std::shared_ptr<Entry>>& entries, typename std::vector<std::shared_ptr<Entry>>::iterator at) {
    // While entries of its kind run, the entry may be the one running: it lives on until they
    // have all run.
    if constexpr (std::is_same_v<Entry, Timer>) {
        if (phase_ == Phase::TIMERS) retiredTimers_.push_back(std::move(*at));
    } else {
        if (phase_ == Phase::UPDATES) retiredUpdates_.push_back(std::move(*at));
    }
    return entries.erase(at);
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && it->second;
}

std::size_t Scheduler::callbackCount() const {
    return timers_.size() + updates_.size();
}

void Scheduler::update(float dt) {
    // Snapshots: callbacks may schedule and unschedule anything, themselves included. Entries
    // taken out while those of their kind run are kept until all have run, so the snapshots
    // hold plain pointers.
    phase_ = Phase::TIMERS;
    timerSnapshot_.clear();
    for (const auto& timer : timers_) timerSnapshot_.push_back(timer.get());
    for (Timer* timer : timerSnapshot_) {
        // A paused timer gathers no time, so after a resume it waits out the rest of its interval.
        if (!timer->alive || timer->paused) continue;
        timer->elapsed += dt;
        timer->sinceLastRun += dt;
        // At interval 0.5 and dt 0.3 the timer runs at 0.6, reports 0.6 and carries 0.1, so it
        // runs again two ticks later at 0.7. It runs once per tick at most: a dt of 2 leaves 1.5
        // for the ticks that follow.
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kEpsilon < due) continue;
        // The remainder carries over so a timer keeps its rhythm over many runs.
        timer->elapsed = due > 0 ? std::max(0.0, timer->elapsed - due) : 0;
        timer->waitingForDelay = false;
        ++timer->timesRun;
        // Repeat 2 gives three runs: timesRun exceeds it on the third.
        bool last = timer->repeat != REPEAT_FOREVER && timer->timesRun > timer->repeat;
        float sinceLast = static_cast<float>(timer->sinceLastRun);
        timer->sinceLastRun = 0;
        // Done before the call, so the callback finds its key free and can schedule the same pair
        // afresh.
        if (last) unschedule(timer->key, timer->target);
        // A timer unscheduled (by itself too) is kept, and so its function, until all have run.
        timer->callback(sinceLast);
    }
    // Nothing is retired while the retired go: their functions' captures may unschedule more.
    phase_ = Phase::IDLE;
    timerSnapshot_.clear();
    retiredTimers_.clear();
    phase_ = Phase::UPDATES;
    updateSnapshot_.clear();
    // Taken after the timers have run, so an update that a timer callback has just scheduled is
    // called in this same tick.
    for (const auto& update : updates_) updateSnapshot_.push_back(update.get());
    for (Update* update : updateSnapshot_) {
        if (!update->alive || update->paused) continue;
        update->callback(dt);
    }
    phase_ = Phase::IDLE;
    updateSnapshot_.clear();
    retiredUpdates_.clear();
}

}  // namespace engine
