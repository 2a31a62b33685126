// The help overlay of the very first level: a dimmed pop-up that takes every touch until its
// close button is pressed (a small stand-in for the UI toolkit's pop-up layer).
#pragma once

#include <functional>

#include "engine/scene/LayerColor.h"

namespace engine {
class Sprite;
}

class CNHelpLayer : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = -128;

    static CNHelpLayer* create(std::function<void(engine::Ref*)> onClose);

    void registerWithTouchDispatcher() override;
    // Every touch is taken, so the level under it gets none.
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* getHelpImage() const { return helpImage; }
    engine::Node* getCloseButton() const { return closeButton; }

private:
    engine::Sprite* helpImage = nullptr;  // child
    engine::Node* closeButton = nullptr;  // child of the image's menu
};
