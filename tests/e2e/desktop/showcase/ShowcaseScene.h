// The scene of `vexmoor-showcase`, the desktop shell's test program: a small stage showing what the
// engine draws (pictures made in code, rotated and scaled nested nodes, labels, a menu, actions, a
// particle effect, a motion streak and a clipped scroll view), with buttons at known places.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class Node;
class ScrollView;
class MotionStreak;
}  // namespace engine

namespace desktop {

class ShowcaseScene : public engine::Scene {
public:
    // Where the menu buttons sit, in design points from the lower-right corner of the design area.
    static constexpr float BUTTON_FROM_RIGHT = 50;
    static constexpr float BUTTON_Y = 28;
    static constexpr float BUTTON_SPACING = 92;
    // The effect the buttons play.
    static constexpr const char* BUTTON_SOUND = "anniujihuo2.wav";

    static ShowcaseScene* create();
    bool init() override;
    // Runs the scene as the Director's first; the shell's launch hook.
    static bool launch();

    // Centres of the "Sound" and "Hello" buttons in design points.
    static engine::Vec2 soundButtonPosition();
    static engine::Vec2 helloButtonPosition();

private:
    void buildBackdrop(float width, float height);
    void buildTower(float groundY);
    void buildWindmill(const engine::Vec2& at);
    void buildScroller(const engine::Vec2& at);
    void buildMenu(float width);
    void buildTitle(float width, float height);
    void tick(float dt);

    engine::ScrollView* scroller_ = nullptr;
    engine::MotionStreak* streak_ = nullptr;
    engine::Node* comet_ = nullptr;
    float time_ = 0;
    float scrollTimer_ = 0;
    bool scrollForward_ = true;
};

}  // namespace desktop
