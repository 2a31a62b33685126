// The help overlay of the very first level: a dimmed pop-up that keeps itself and takes every
// touch until its close button is pressed.
#pragma once

#include <functional>

#include "ui/SHPopLayer.h"

namespace engine {
class Sprite;
}

class CNHelpLayer : public SHUI::SHPopLayer {
public:
    static CNHelpLayer* create(std::function<void(engine::Ref*)> onClose);

    engine::Sprite* getHelpImage() const { return helpImage; }
    // Fades out and removes itself, the picture shrinking away, with the button sound.
    void dismiss();
    engine::Node* getCloseButton() const { return closeButton; }

private:
    engine::Sprite* helpImage = nullptr;  // child
    engine::Node* closeButton = nullptr;  // child of the image's menu
};
