/*
 * Draws the bar at the bottom of a level and the number bubbles that rise above it. build makes
 * the bar once and keeps pointers to it and to the score digits, which showScore rewrites later.
 * The bubble methods are static and use no state of the bar: showBubble places and animates one
 * bubble, while bonusBubblePlaces works out a grid of places from the width that bubbleWidth
 * measures.
 */
#include "CNHeadsUpBar.h"

#include <algorithm>

#include "CNInfo.h"
#include "CNNumberBubble.h"
#include "CNPlaceholder.h"
#include "LevelLayer.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"

void CNHeadsUpBar::build(engine::Node& layer, int sceneIndex, int levelIndex,
                         const engine::MenuItem::Callback& onPause) {
    const engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
    hudBar = CNPlaceholder::createSprite("game/game_bar.png", engine::Size(device.width, 35));
    // Without its picture there is no bar and nothing to hang the rest on; scoreLabel then stays
    // null and showScore does nothing.
    if (!hudBar) return;
    hudBar->setPosition(engine::Vec2(device.width / 2, 17.5f));
    layer.addChild(hudBar, 1);
    const float c = hudBar->getContentSize().height / 2;

    for (int i = 0; i < LevelLayer::kSlots; ++i) {
        if (engine::Sprite* slot =
                CNPlaceholder::createSprite("game/weapon_slot.png", engine::Size(24, 24))) {
            // Slot i is centred at (i + 1) spacings. The level builder starts its icon row one
            // spacing in, so icon i lands on slot i; change both together.
            slot->setPosition(engine::Vec2(LevelLayer::kSlotSpacing * static_cast<float>(i + 1), c));
            hudBar->addChild(slot);
        }
    }

    SHLanguages* texts = SHLanguages::curLanguages();
    if (engine::Label* scoreTitle =
            engine::Label::create(texts->valueForString("SCORE"), "Helvetica-Bold", 12)) {
        // The title then the digits after it, left to right: eight digits fit before the stage.
        scoreTitle->setAnchorPoint(engine::Vec2(0, 0.5f));
        scoreTitle->setPosition(engine::Vec2(LevelLayer::kScoreTitleX, c));
        scoreTitle->setColor(engine::Color3B(56, 255, 155));
        hudBar->addChild(scoreTitle);
        scoreLabel = engine::Label::create("0", "Helvetica-Bold", 12);
        if (scoreLabel) {
            const engine::Size title = scoreTitle->getContentSize();
            scoreLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
            // The digits are a child of the title, so they are placed in its coordinates: 5 past
            // its right edge, however long the translated word is.
            scoreLabel->setPosition(engine::Vec2(title.width + 5, title.height / 2));
            scoreTitle->addChild(scoreLabel);
        }
    }
    if (engine::Label* stageTitle =
            engine::Label::create(texts->valueForString("STAGE"), "Helvetica-Bold", 12)) {
        // Anchored by its right edge, so a longer translation grows to the left and the stage's
        // name after it does not move.
        stageTitle->setAnchorPoint(engine::Vec2(1, 0.5f));
        stageTitle->setPosition(engine::Vec2(LevelLayer::kStageTitleRight, c));
        stageTitle->setColor(engine::Color3B(250, 205, 37));
        hudBar->addChild(stageTitle);
        const engine::Size titleSize = stageTitle->getContentSize();
        if (engine::Label* name =
                engine::Label::create(CNInfo::getLevelStr(sceneIndex, levelIndex), "Helvetica-Bold", 12)) {
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(engine::Vec2(titleSize.width + 8, titleSize.height / 2));
            stageTitle->addChild(name);
        }
    }

    engine::Sprite* normal = CNPlaceholder::createSprite("game/game_pause1.png", engine::Size(28, 28));
    engine::Sprite* pressed = CNPlaceholder::createSprite("game/game_pause2.png", engine::Size(28, 28));
    engine::MenuItemSprite* pause = engine::MenuItemSprite::create(normal, pressed, onPause);
    if (engine::Menu* menu = pause ? engine::Menu::create(pause, nullptr) : nullptr) {
        // With the menu at the bar's origin, the button's position below reads as bar coordinates.
        menu->setPosition(engine::Vec2::ZERO);
        pause->setPosition(engine::Vec2(418, c - 2));
        hudBar->addChild(menu);
    }
}

void CNHeadsUpBar::showScore(int score) {
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}

CNNumberBubble* CNHeadsUpBar::showBubble(engine::Node& layer, const engine::Vec2& point, int value,
                                         float delay) {
    CNNumberBubble* bubble = CNNumberBubble::create(value);
    if (!bubble) return nullptr;
    // Whole inside the playfield, above the bar and below the top after its rise.
    const engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
    // Half the bubble plus a margin: the least distance its centre may have from either side.
    const float half = bubble->getTotalWidth() / 2 + LevelLayer::kBubbleGap;
    const float height = bubble->getMaxHeight();
    const float hud = LevelLayer::kHudHeight, rise = LevelLayer::kBubbleRise;
    engine::Vec2 at = point;
    // Clamped only when the screen is wide enough, since std::clamp needs its low limit not above
    // the high one. With half 30 on a width of 480, x runs from 30 to 450, so a point at 10 moves
    // to 30.
    if (device.width > 2 * half) at.x = std::clamp(at.x, half, device.width - half);
    // The top limit leaves room for the rise, the bubble's height and a gap; std::max keeps it
    // from falling below the bottom limit on a low screen.
    at.y = std::clamp(at.y, hud, std::max(hud, device.height - rise - height - LevelLayer::kBubbleGap));
    bubble->setPosition(at);
    bubble->setVisible(false);
    layer.addChild(bubble, 2, LevelLayer::kBubbleTag);
    // Stays hidden for the delay, rises for 1 second, shrinks for 0.2 and removes itself: with a
    // delay of 0.5 it is gone after 1.7 seconds. A caller that keeps the returned pointer longer
    // must hold its own reference.
    bubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                 engine::EaseOut::create(engine::MoveBy::create(1, engine::Vec2(0, rise)), 2),
                                 engine::ScaleTo::create(0.2f, 0), engine::RemoveSelf::create(), nullptr));
    return bubble;
}

std::vector<engine::Vec2> CNHeadsUpBar::bonusBubblePlaces(std::size_t count) {
    const float gap = LevelLayer::kBubbleGap;
    const float width = bubbleWidth(LevelLayer::kUnthrownWeaponPoints) + gap;
    const engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
    // At least one per row, which also keeps the division below from being by zero. For a width of
    // 60 and a gap of 4 on a 480 wide screen, 472 / 60 gives 7, so the eighth bubble starts the
    // second row.
    const int perRow = std::max(1, static_cast<int>((device.width - 2 * gap) / width));
    std::vector<engine::Vec2> places;
    for (std::size_t j = 0; j < count; ++j) {
        const int column = static_cast<int>(j) % perRow, row = static_cast<int>(j) / perRow;
        // The half steps give the centre of each cell: with those numbers the first bubble stands
        // at x 34, the second at 94.
        places.emplace_back(
            gap + width * (static_cast<float>(column) + 0.5f),
            LevelLayer::kHudHeight + LevelLayer::kBubbleRowHeight * (static_cast<float>(row) + 0.5f));
    }
    return places;
}

float CNHeadsUpBar::bubbleWidth(int value) {
    // Measured on a real bubble that never joins a layer; the RefPtr lets it go on return. A
    // bubble that can't be made counts as width 0.
    engine::RefPtr<CNNumberBubble> probe(CNNumberBubble::create(value));
    return probe ? probe->getTotalWidth() : 0;
}
