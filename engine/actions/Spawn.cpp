/*
 * Runs child actions together, giving each a progress based on its own duration. finished_ holds
 * one flag per child, so a short child is completed and stopped once while longer ones go on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>([&](Spawn& s) { return s.initWithArray(actions); });
}

bool Spawn::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) return false;
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Before the first start finished_ is empty, so no child is stopped. Afterwards the flags are
    // set, which makes a repeated stop skip the children.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        double d = action->getDuration();
        // With children of 1 and 4 seconds, t 0.5 gives now 2: the first gets 1 and ends, the
        // second gets 0.5. A zero-length child ends at the first update, which keeps it out of the
        // division below.
        bool ended = t >= 1 || now + TIME_EPSILON >= d;
        action->update(ended ? 1.0f : static_cast<float>(now / d));
        if (ended) {
            finished_[i] = true;
            action->stop();
        }
        // A child's update or stop may have stopped this action, and the remaining children were
        // then stopped with it.
        if (!target_) return;
    }
}

}  // namespace engine
