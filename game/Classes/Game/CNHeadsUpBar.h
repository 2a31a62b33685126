// The heads-up bar along the bottom of a level: the weapon slots, the running score, the stage's
// name and the pause button.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class CNHeadsUpBar {
public:
    // Adds the bar of level (sceneIndex, levelIndex) to `layer`; the pause button calls `onPause`.
    void build(engine::Node& layer, int sceneIndex, int levelIndex,
               const engine::MenuItem::Callback& onPause);
    void showScore(int score);

    // Null when the bar's picture is missing.
    engine::Sprite* getBar() const { return hudBar; }
    engine::Label* getScoreLabel() const { return scoreLabel; }

private:
    engine::Sprite* hudBar = nullptr;  // child of the layer
    engine::Label* scoreLabel = nullptr;
};
