/*
 * Plays child actions in order by turning overall progress into a time and comparing it with
 * running end times. current_ and currentStarted_ carry the place in the list from one update to
 * the next, and one update may finish several children.
 */
#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>([&](Sequence& s) { return s.initWithArray(actions); });
}

bool Sequence::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    ends_.clear();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
        // Entry i is the end of actions_[i] and the start of the next: durations 1, 0 and 2 give
        // 1, 1 and 3.
        ends_.push_back(total);
    }
    if (actions_.empty()) return false;
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped when they finished and later ones have not started, which
    // leaves the current one.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    // The stored total is used at the end because duration_ is a float and could round below the
    // last end time, leaving the final child unfinished.
    double now = t >= 1 ? ends_.back() : static_cast<double>(t) * duration_;
    // Finish every action whose end has been reached, then advance the one now running.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        double start = current_ == 0 ? 0 : ends_[current_ - 1];
        double end = ends_[current_];
        if (now + TIME_EPSILON < start) break;
        if (!currentStarted_) {
            // Starting a child this late lets it read the node as its predecessors left it, as
            // MoveBy does with the position.
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        if (now + TIME_EPSILON >= end) {
            action->update(1);
            action->stop();
            currentStarted_ = false;
            ++current_;
            // A call in the sequence may have stopped the sequence itself.
            if (!target_) return;
            continue;
        }
        double length = end - start;
        action->update(length > 0 ? static_cast<float>((now - start) / length) : 1.0f);
        break;
    }
}

}  // namespace engine
