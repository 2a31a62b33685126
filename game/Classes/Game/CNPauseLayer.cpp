/*
 * Dims the level and slides in a panel with three buttons, whose callbacks each disable the menu
 * first so that a second press does nothing. Resume wakes the level and replay hands its node to
 * CNStartGame; both then slide the panel out, and the end of that slide removes the layer. The
 * menu button wakes the level and pops the scene without any slide.
 */
#include "CNPauseLayer.h"

#include "BKDataShare.h"
#include "CNCommon.h"
#include "CNLevelHost.h"
#include "CNStartGame.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

CNPauseLayer* CNPauseLayer::create(CNLevelHost* level) {
    return engine::createAutoreleased<CNPauseLayer>([level](CNPauseLayer& l) {
        l.level_ = level;
        // The host is a bare pointer; holding its node is what keeps the level alive for the
        // buttons.
        l.levelNode_ = level ? level->getHostNode() : nullptr;
        return l.init();
    });
}

void CNPauseLayer::resumeLevel() {
    // Entering a node that already runs would start it twice, hence the check.
    if (levelNode_ && !levelNode_->isRunning()) levelNode_->onEnter();
}

bool CNPauseLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    scale_ = SHUtilities::calculateFitScaleTimes(SHPlatform::sharedPlatform()->getDeviceSize());

    dimmer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height);
    dimmer_->setOpacity(0);
    // 191 of 255 leaves the level showing through at about a quarter.
    dimmer_->runAction(engine::FadeTo::create(0.4f, 191));
    addChild(dimmer_);

    panel_ = engine::Sprite::create("pause/pause_bar.png");
    // An empty sprite stands in for a missing picture, so the panel and its menu exist in any
    // case.
    if (!panel_) panel_ = engine::Sprite::create();
    // With the anchor on its left edge, the panel placed at the window's width starts just outside
    // the screen.
    panel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    panel_->setPosition(win.width, win.height / 2);
    panel_->setScale(scale_);
    addChild(panel_, 1);
    float width = panel_->getContentSize().width;
    // The content size is unscaled, so the distance needs the scale: a 200 point panel at scale
    // 0.5 moves 100 points.
    panel_->runAction(
        engine::EaseOut::create(engine::MoveBy::create(0.2f, engine::Vec2(-scale_ * width, 0)), 2));

    menu_ = engine::Menu::create();
    menu_->setPosition(panel_->getAnchorPointInPoints());
    panel_->addChild(menu_, 1);
    float x = width / 2 + 4;
    struct Button {
        const char* normal;
        const char* selected;
        float y;
        void (CNPauseLayer::*method)(engine::Ref*);
    };
    const Button buttons[] = {
        {"pause/pause_resume.png", "pause/pause_resume2.png", 60, &CNPauseLayer::buttonResumeCallback},
        {"pause/pause_reset.png", "pause/pause_reset2.png", 0, &CNPauseLayer::buttonResetCallback},
        {"pause/pause_menu.png", "pause/pause_menu2.png", -60, &CNPauseLayer::buttonMenuCallback},
    };
    for (const Button& b : buttons) {
        // A button whose item cannot be made is left out and the others keep their places.
        if (auto* item = engine::MenuItemImage::create(b.normal, b.selected, this, b.method)) {
            item->setPosition(x, b.y);
            menu_->addChild(item);
        }
    }
    return true;
}

void CNPauseLayer::slideOut(float duration) {
    float width = panel_->getContentSize().width;
    // Removal comes last in the sequence because the panel is a child of this layer and would
    // vanish with it.
    panel_->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveBy::create(duration, engine::Vec2(scale_ * width, 0)), 2),
        engine::CallFunc::create([this] { removeSelfCallback(); }), nullptr));
}

void CNPauseLayer::buttonResumeCallback(engine::Ref*) {
    // The first press acts; the menu is deaf from now on.
    menu_->setEnabled(false);
    resumeLevel();
    // The 0.4 second fade ends before the 0.6 second slide, whose end takes the dimmer away.
    dimmer_->runAction(engine::FadeTo::create(0.4f, 0));
    slideOut(0.6f);
    CNPlayButtonSound();
}

void CNPauseLayer::buttonResetCallback(engine::Ref*) {
    menu_->setEnabled(false);
    // Without a level the public indices, set by whoever made the screen, name the level to
    // replay.
    int s = level_ ? level_->getSceneIndex() : sceneIndex;
    int l = level_ ? level_->getLevelIndex() : levelIndex;
    // The level is not resumed here; its node goes along with the request.
    CNStartGame::shareStartGame()->startFromLevel(s, l, levelNode_.get());
    dimmer_->setOpacity(0);
    slideOut(0.6f);
    CNPlayButtonSound();
}

void CNPauseLayer::buttonMenuCallback(engine::Ref*) {
    menu_->setEnabled(false);
    // Wakes the level before its scene is popped, as it is still suspended under this screen.
    resumeLevel();
    CNStartGame::shareStartGame()->clearPendingNode();
    engine::Director::getInstance()->popScene();
    CNPlayButtonSound();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    BKDataShare::shareData()->setIsPlayingGame(false);
}

void CNPauseLayer::removeSelfCallback() {
    removeFromParentAndCleanup(true);
}
