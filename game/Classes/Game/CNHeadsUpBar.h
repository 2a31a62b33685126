// The heads-up bar along the bottom of a level: the weapon slots, the running score, the stage's
// name and the pause button.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class CNNumberBubble;

class CNHeadsUpBar {
public:
    // Adds the bar of level (sceneIndex, levelIndex) to `layer`; the pause button calls `onPause`.
    void build(engine::Node& layer, int sceneIndex, int levelIndex,
               const engine::MenuItem::Callback& onPause);
    void showScore(int score);
    // Adds to `layer` the bubble of `value` rising from near `point` after `delay` seconds, whole
    // inside the playfield; null when it cannot be drawn.
    static CNNumberBubble* showBubble(engine::Node& layer, const engine::Vec2& point, int value, float delay);
    // Where the bubbles for `count` weapons left over stand: in a row just above the bar (the
    // icons sit closer than a bubble is wide), wrapping to a row above if need be.
    static std::vector<engine::Vec2> bonusBubblePlaces(std::size_t count);
    // How wide the bubble of a value is drawn.
    static float bubbleWidth(int value);

    // Null when the bar's picture is missing.
    engine::Sprite* getBar() const { return hudBar; }
    engine::Label* getScoreLabel() const { return scoreLabel; }

private:
    engine::Sprite* hudBar = nullptr;  // child of the layer
    engine::Label* scoreLabel = nullptr;
};
