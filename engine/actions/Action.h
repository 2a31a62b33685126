// Something that changes a node over time. The ActionManager steps running actions once per frame
// and removes them when they are done.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once before the first step; starting again restarts from the beginning.
    virtual void startWithTarget(Node* target);
    // Called once when the action is done or removed; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds of this frame.
    virtual void step(float dt) = 0;
    // Applies the progress t (0..1) to the target.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

}  // namespace engine
