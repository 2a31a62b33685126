// The pause screen over a suspended level: resume, replay (through the ranking or the shop) and
// back to the stage selection. The panel slides in from the right.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class CNLevelHost;

class CNPauseLayer : public engine::Layer {
public:
    // `level` is the suspended level under the pause screen (none: the indices stand alone).
    static CNPauseLayer* create(CNLevelHost* level);
    bool init() override;

    void buttonResumeCallback(engine::Ref* sender);
    void buttonResetCallback(engine::Ref* sender);
    void buttonMenuCallback(engine::Ref* sender);
    void removeSelfCallback();

    int sceneIndex = 0;
    int levelIndex = 0;

    engine::Menu* getMenu() const { return menu_; }
    engine::Sprite* getPanel() const { return panel_; }

private:
    // Slides the panel out over `duration` and then removes the pause screen.
    void slideOut(float duration);
    // The level takes its updates and touches back.
    void resumeLevel();

    CNLevelHost* level_ = nullptr;
    engine::RefPtr<engine::Node> levelNode_;  // kept while the pause screen may act on it

    engine::LayerColor* dimmer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    float scale_ = 1;
};
