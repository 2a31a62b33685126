// The desktop's in-game message box: a dimmed screen with a panel, the title, the text and an OK
// button, over everything in the running scene. It swallows every touch until OK is tapped; the
// frame loop runs on meanwhile.
#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Node;
}

namespace desktop {

class MessageBoxLayer : public engine::LayerColor {
public:
    // Below every handler of the game (menus sit at -128, dialogs near it).
    static constexpr int TOUCH_PRIORITY = -1000;
    static constexpr int Z_ORDER = 100000;

    static MessageBoxLayer* create(const std::string& title, const std::string& text);
    bool initWithText(const std::string& title, const std::string& text);
    // Adds a box to the running scene (nothing when no scene runs yet).
    static MessageBoxLayer* showInRunningScene(const std::string& title, const std::string& text);

    // The OK button's centre in world points.
    engine::Vec2 okButtonPosition() const;
    void close();

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool isOnOk(const engine::Touch* touch) const;

    engine::Node* ok_ = nullptr;
    bool pressedOk_ = false;
};

}  // namespace desktop
