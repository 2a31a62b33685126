#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Room for the actions that end during one update, made once: a level at rest whose idle
// animations end and begin again then allocates nothing.
ActionManager::ActionManager() {
    retired_.reserve(kRetiredRoom);
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        // Room for a node's usual few actions, so one taking over from another as it ends (a loop
        // started by its own last step) does not grow the list later, in the middle of play.
        created->actions.reserve(4);
        element = created.get();
        index_[target] = element;
        elements_.push_back(std::move(created));
    }
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopAndForget(Element& element, std::size_t index) {
    // Cleared in place (not erased) so an update walking this list keeps its position.
    RefPtr<Action> action = std::move(element.actions[index]);
    element.actions[index] = nullptr;
    needsCompact_ = true;
    if (!action) return;
    action->stop();
    // During an update the action may be the one stepping: it lives until the update ends.
    if (updating_) retired_.push_back(std::move(action));
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : elements_) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) stopAndForget(*element, i);
    index_.erase(target);
    element->target = nullptr;
    needsCompact_ = true;
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            stopAndForget(*element, i);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            stopAndForget(*element, i);
            break;
        }
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (auto& a : element->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](const auto& a) { return a != nullptr; }));
}

std::size_t ActionManager::numberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& e : elements_)
        if (e->target) n += numberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::compact() {
    // Most frames nothing ended: no list to walk.
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (auto& e : elements_) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty() && e->target) index_.erase(e->target), e->target = nullptr;
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const auto& e) { return e->target == nullptr; }),
                    elements_.end());
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements may be added while stepping; only those present now are stepped.
    std::size_t elementCount = elements_.size();
    for (std::size_t ei = 0; ei < elementCount; ++ei) {
        Element* element = elements_[ei].get();
        if (!element->target || element->paused) continue;
        // Keeps the node alive while its actions run (an action may remove it from its parent).
        RefPtr<Node> keepAlive(element->target);
        std::size_t actionCount = element->actions.size();
        for (std::size_t i = 0; i < actionCount && element->target; ++i) {
            // Actions taken out while this runs are kept alive until it ends (see stopAndForget).
            Action* action = element->actions[i].get();
            if (!action) continue;
            action->step(dt);
            if (action->isDone() && element->target && element->actions[i].get() == action)
                stopAndForget(*element, i);
            if (element->paused) break;
        }
        // Releasing the node here may destroy it; its destructor removes its element.
    }
    updating_ = false;
    retired_.clear();
    compact();
}

}  // namespace engine
