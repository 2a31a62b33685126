/*
 * Shows the result of a level over the dimmed scene and leads on from it. Set-up builds the whole
 * panel at once and hides the stars, score and badge behind growing delays, so they appear in turn
 * without further control. The score then counts up on a scheduled tick. The buttons either pop
 * the level's scene or start a level again, and they share one flag so that only the first way out
 * is taken. Before either, the level node underneath is set running again.
 */
#include "CNFinishLayer.h"

#include <cmath>
#include <cstdio>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "CNCommon.h"
#include "CNInfo.h"
#include "CNNotificationNames.h"
#include "CNShake.h"
#include "CNStartGame.h"
#include "CNLevelHost.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"
#include "ui/SHDialogQueue.h"

namespace {

engine::Label* text(const std::string& value, float size, const engine::Vec2& at, engine::Node* parent) {
    engine::Label* label = engine::Label::create(value, "Helvetica-Bold", size);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

bool CNFinishLayer::initFinish(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex,
                               bool won) {
    if (!engine::Layer::init()) return false;
    level_ = level;
    levelNode_ = level ? level->getHostNode() : nullptr;
    score_ = score;
    // Clamped to 0..3 because the count indexes the three slot positions below; 5 stars would read
    // past the array.
    stars_ = stars < 0 ? 0 : (stars > 3 ? 3 : stars);
    sceneIndex_ = sceneIndex;
    levelIndex_ = levelIndex;
    won_ = won;
    highScore_ = CNInfo::loadHighScoreOfLevel(levelIndex, sceneIndex);
    engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
    // Kept as a member because each shake puts the panel back here first.
    centre_ = engine::Vec2(device.width / 2, device.height / 2);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    SHLanguages* languages = SHLanguages::curLanguages();

    dimmer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 191), win.width, win.height);
    addChild(dimmer_);
    panelLayer_ = engine::Layer::create();
    SHUtilities::scaleLayerToMiddleBottom(panelLayer_, device);
    addChild(panelLayer_, 1);

    panel_ = engine::Sprite::create("finish/finish_bar.png");
    // Everything below hangs from the panel. Without its picture the layer still counts as
    // created, but label, menu and badge stay null.
    if (!panel_) {
        CNReportAssert(CN_SOURCE_FINISH_LAYER, "init", won ? 494 : 534);
        return true;
    }
    panel_->setPosition(centre_);
    panel_->setScale(0);
    panel_->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, 1), 0.5f));
    panelLayer_->addChild(panel_);
    // Children are placed in the panel's own coordinates, so offsets are counted from its anchor
    // point and not from the screen.
    engine::Vec2 mid = panel_->getAnchorPointInPoints();

    const float slots[] = {-54, 0, 54};
    for (float x : slots) {
        if (engine::Sprite* slot = engine::Sprite::create("finish/star_slot.png")) {
            slot->setPosition(mid + engine::Vec2(x, 44));
            panel_->addChild(slot, 1);
        }
    }
    // The stars start 0.4 s apart: three of them at 0.4, 0.8 and 1.2 s.
    for (int i = 0; i < stars_; ++i) {
        engine::Sprite* star = appearingSprite("finish/finish_star.png", mid + engine::Vec2(slots[i], 44),
                                               0.4f * static_cast<float>(i) + 0.4f);
        if (star) starSprites_.push_back(star);
    }

    // Each caption a little above its number: the CJK captions stand taller than the Latin ones.
    text(languages->valueForString("YOUR SCORE"), 12, mid + engine::Vec2(0, 6), panel_);
    scoreLabel_ = text("0", 16, mid + engine::Vec2(0, -11), panel_);
    scoreLabel_->setColor(engine::Color3B(112, 255, 119));
    scoreLabel_->setVisible(false);
    // Waits one step longer than the last star: 1.6 s with three stars, 0.4 s with none.
    scoreLabel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f * static_cast<float>(stars_) + 0.4f),
        engine::CallFunc::create([this] { startScrollScore(scoreLabel_); }), nullptr));

    text(languages->valueForString("HIGH SCORE"), 12, mid + engine::Vec2(0, -31), panel_);
    char high[32];
    std::snprintf(high, sizeof high, "%d", highScore_);
    text(high, 16, mid + engine::Vec2(0, -48), panel_)->setColor(engine::Color3B(254, 156, 5));

    menu_ = engine::Menu::create();
    menu_->setPosition(mid + engine::Vec2(0, -86));
    panel_->addChild(menu_, 2);
    // A button whose picture can't be loaded is left out; the others keep their places, since each
    // has a fixed x.
    auto button = [&](const char* normal, const char* selected, float x,
                      void (CNFinishLayer::*method)(engine::Ref*)) {
        if (auto* item = engine::MenuItemImage::create(normal, selected, this, method)) {
            item->setPosition(x, 0);
            menu_->addChild(item);
        }
    };
    // A lost level offers neither home nor next, only stage selection and replay.
    if (won) {
        button("finish/finish_home.png", "finish/finish_home2.png", -60, &CNFinishLayer::buttonHomeCallback);
        button("pause/pause_menu.png", "pause/pause_menu2.png", -20, &CNFinishLayer::buttonMenuCallback);
        button("pause/pause_reset.png", "pause/pause_reset2.png", 20, &CNFinishLayer::buttonResetCallback);
        button("finish/finish_next.png", "finish/finish_next2.png", 60, &CNFinishLayer::buttonNextCallback);
    } else {
        button("pause/pause_menu.png", "pause/pause_menu2.png", -60, &CNFinishLayer::buttonMenuCallback);
        button("pause/pause_reset.png", "pause/pause_reset2.png", -20, &CNFinishLayer::buttonResetCallback);
    }

    const char* title = won ? "finish/finish_win.png" : "finish/finish_failed.png";
    if (engine::Sprite* titleSprite = engine::Sprite::create(languages->valueForFile(title))) {
        titleSprite->setPosition(mid + engine::Vec2(0, 88));
        panel_->addChild(titleSprite, 1);
    }
    // Comes 1.3 s after the score starts counting, so at 2.9 s with three stars.
    if (won && level && level->isNewRecord()) {
        bestBadge_ =
            appearingSprite(languages->valueForFile("finish/finish_best.png"), mid + engine::Vec2(84, -4),
                            0.4f * static_cast<float>(stars_) + 0.4f + 1.3f);
    }
    return true;
}

// Prepares a sprite that stays hidden for the delay, then drops from four times its size to normal
// in 0.2 s while turning opaque, and shakes the panel as it lands. Returns null when the picture
// is missing, and then nothing is scheduled.
engine::Sprite* CNFinishLayer::appearingSprite(const std::string& file, const engine::Vec2& at, float delay) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(4);
    sprite->setOpacity(63);
    sprite->setVisible(false);
    panel_->addChild(sprite, 2);
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1), engine::FadeTo::create(0.2f, 255), nullptr),
        engine::CallFunc::create([this, sprite] { shakeBar(sprite); }), nullptr));
    return sprite;
}

void CNFinishLayer::startScrollScore(engine::Node* node) {
    if (node) node->setVisible(true);
    schedule(&CNFinishLayer::updateScroe, 0.02f);
}

// Adds a fiftieth of the score per tick, dropping the fraction, and ends on the exact score. With
// 5025 each tick adds 100; after fifty ticks it shows 5000, and the next would pass the score, so
// it is set to 5025 and the tick stops.
void CNFinishLayer::updateScroe(float) {
    shownScore_ =
        static_cast<int>(std::trunc(static_cast<double>(shownScore_) + static_cast<double>(score_) / 50.0));
    if (shownScore_ >= score_) {
        shownScore_ = score_;
        unschedule(&CNFinishLayer::updateScroe);
    }
    char value[32];
    std::snprintf(value, sizeof value, "%d", shownScore_);
    scoreLabel_->setString(value);
}

void CNFinishLayer::shakeBar(engine::Node* node) {
    if (!panel_) return;
    // Starts every shake from the same point, so an offset left by an earlier one can't add up.
    panel_->setPosition(centre_);
    panel_->runAction(CNShake::create(0.2f, SHPlatform::sharedPlatform()->getUIValue(4), 0.02f));
    if (engine::ParticleSystem* stars = engine::ParticleSystem::create("pe_star.plist")) {
        // The landed sprite is a child of the panel too, so its position can be used as it is;
        // without a node the stars burst at the panel's anchor point.
        stars->setPosition(node ? node->getPosition() : panel_->getAnchorPointInPoints());
        stars->setScale(SHPlatform::sharedPlatform()->getUIValue(1));
        stars->setAutoRemoveOnFinish(true);
        panel_->addChild(stars, 3);
    }
    engine::AudioEngine::getInstance()->playEffect("xingjitishi.wav");
}

void CNFinishLayer::removeSelfCallback() {
    removeFromParentAndCleanup(true);
}

void CNFinishLayer::resumeLevel() {
    // The running check keeps onEnter from being called twice on a level that is already active.
    if (levelNode_ && !levelNode_->isRunning()) levelNode_->onEnter();
}

void CNFinishLayer::leaveLevel() {
    resumeLevel();
    CNStartGame::shareStartGame()->clearPendingNode();
    engine::Director::getInstance()->popScene();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    BKDataShare::shareData()->setIsPlayingGame(false);
}

void CNFinishLayer::buttonMenuCallback(engine::Ref*) {
    CNPlayButtonSound();
    // Once a way out is taken, further presses only make the sound.
    if (leaving_) return;
    leaving_ = true;
    leaveLevel();
}

void CNFinishLayer::buttonHomeCallback(engine::Ref*) {
    CNPlayButtonSound();
    if (leaving_) return;
    leaving_ = true;
    leaveLevel();
    // Posted after the level's scene has been popped, not before.
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::GAME_TO_LOBBY);
}

void CNFinishLayer::buttonResetCallback(engine::Ref*) {
    CNPlayButtonSound();
    startAgain(false);
}

void CNFinishLayer::buttonNextCallback(engine::Ref*) {
    CNPlayButtonSound();
    startAgain(true);
}

void CNFinishLayer::startAgain(bool next) {
    if (leaving_) return;
    // Only a lost level is checked for lives. The leaving flag is still unset here, so the buttons
    // keep working once the dialog is gone.
    if (!won_ && BKDataGame::shareGame()->lives == 0) {
        SHUI::SHDialogQueue::shareQueue()->insertDialog(CNNoMoreLivesDlg::create(), 0);
        return;
    }
    leaving_ = true;
    // Holds the layer until this method returns, because leaving or starting a level may release
    // it while its members are still in use.
    engine::RefPtr<CNFinishLayer> keep(this);
    resumeLevel();
    // The level's own indices win over those given at set-up, which serve when there is no level.
    int s = level_ ? level_->getSceneIndex() : sceneIndex_;
    int l = level_ ? level_->getLevelIndex() : levelIndex_;
    if (next) {
        // Index 59 is the last of a scene: from 58 the next is 59, while from 59 the game returns
        // to the lobby.
        if (l > 58) {
            CNStartGame::shareStartGame()->clearPendingNode();
            engine::Director::getInstance()->popScene();
            engine::AudioEngine::getInstance()->resumeBackgroundMusic();
            BKDataShare::shareData()->setIsPlayingGame(false);
            engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::GAME_TO_LOBBY);
            // Getting past the last level of scene 2 also sets the stage index to 3; other scenes
            // leave it alone.
            if (s == 2) CNInfo::setStageIndex(3);
            return;
        }
        l += 1;
    }
    // A start from here never resumes a level left behind by another way out.
    CNStartGame::shareStartGame()->startFromLevel(s, l, nullptr);
    removeSelfCallback();
}
