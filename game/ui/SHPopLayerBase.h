// A layer that makes everything under it deaf to touches while it is visible: it registers as a
// swallowing targeted handler (priority -128 unless changed before it enters the scene) and claims
// every touch while it and all of its ancestors are visible.
#pragma once

#include "engine/scene/Layer.h"

namespace SHUI {

class SHPopLayerBase : public engine::Layer {
public:
    static SHPopLayerBase* create();

    bool init() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;
    virtual int getHandlerPriority() const { return handlerPriority_; }
    virtual void setHandlerPriority(int priority) { handlerPriority_ = priority; }

    // True when the node and every ancestor up to the root are visible.
    static bool isVisibleUpToRoot(const engine::Node* node);

private:
    int handlerPriority_ = -128;
};

}  // namespace SHUI
