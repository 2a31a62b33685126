// The result panel over a finished level: the stars one by one, the score counting up, the stored
// high score and the ways on (stage selection, lobby, replay, next level).
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class CNLevelHost;

class CNFinishLayer : public engine::Layer {
public:
    void buttonMenuCallback(engine::Ref* sender);
    void buttonHomeCallback(engine::Ref* sender);
    void buttonResetCallback(engine::Ref* sender);
    void buttonNextCallback(engine::Ref* sender);
    void startScrollScore(engine::Node* node);
    void updateScroe(float dt);
    void shakeBar(engine::Node* node);
    void removeSelfCallback();

    int getScore() const { return score_; }
    int getShownScore() const { return shownScore_; }
    int getHighScore() const { return highScore_; }
    int getStars() const { return stars_; }
    bool isWon() const { return won_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Menu* getMenu() const { return menu_; }
    // The best-score badge (win only, when this play raised the best), or null.
    engine::Sprite* getBestBadge() const { return bestBadge_; }
    const std::vector<engine::Sprite*>& getStarSprites() const { return starSprites_; }

protected:
    // `level` is the finished level under the result (none: the indices stand alone).
    bool initFinish(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex, bool won);

private:
    // Replay and next: the next dialog, or the out-of-lives one.
    void startAgain(bool next);
    void leaveLevel();
    // The level under the result takes its updates and touches back (before it is left).
    void resumeLevel();
    engine::Sprite* appearingSprite(const std::string& file, const engine::Vec2& at, float delay);

    CNLevelHost* level_ = nullptr;
    engine::RefPtr<engine::Node> levelNode_;  // kept while the result may still act on it
    engine::Vec2 centre_;
    engine::LayerColor* dimmer_ = nullptr;
    engine::Layer* panelLayer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::Sprite* bestBadge_ = nullptr;
    std::vector<engine::Sprite*> starSprites_;
    int highScore_ = 0;
    int score_ = 0;
    int shownScore_ = 0;
    int stars_ = 0;
    int sceneIndex_ = 0;
    int levelIndex_ = 0;
    bool won_ = false;
    bool leaving_ = false;
};
