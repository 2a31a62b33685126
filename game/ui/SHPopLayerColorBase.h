// The touch-swallowing contract of SHPopLayerBase on a colour layer (the busy indicator's base).
#pragma once

#include "engine/scene/LayerColor.h"

namespace SHUI {

class SHPopLayerColorBase : public engine::LayerColor {
public:
    static SHPopLayerColorBase* create();

    // Black at alpha 153.
    bool init() override;
    bool initWithColor(const engine::Color4B& color) override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;
    virtual int getHandlerPriority() const { return handlerPriority_; }
    virtual void setHandlerPriority(int priority) { handlerPriority_ = priority; }

private:
    int handlerPriority_ = -128;
};

}  // namespace SHUI
