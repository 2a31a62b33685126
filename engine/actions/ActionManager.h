// Steps every running action once per frame. Actions are retained while they run; targets are
// not (a node removes its actions when it is destroyed), but a target is kept alive while its
// own actions are being stepped, so an action may remove its node.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/actions/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; a paused target's new action waits for resume.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    std::size_t numberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // One step of every action of every unpaused target, targets in the order they got their
    // first action. Actions added during the step first run at the next one.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Element* find(Node* target) const;
    void stopAndForget(Element& element, std::size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<Node*, Element*> index_;
    bool updating_ = false;
    bool needsCompact_ = false;  // an action or a target was taken out since the last compact()
    static constexpr std::size_t kRetiredRoom = 32;
    std::vector<RefPtr<Action>> retired_;  // taken out during an update, released after it
};

}  // namespace engine
