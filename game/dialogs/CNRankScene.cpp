/*
 * Builds the ranking dialog on one background sprite: a title, the stage number, two buttons and
 * the table of friends. A missing background or ranking layer makes initRank fail, while the
 * title, stage plate and buttons are skipped when their pictures can't be loaded. The buttons are
 * the two ways out: back tells the rank delegate and closes, start closes and queues the shop
 * dialog with the same level and delegates. Both handlers hold their own reference to the dialog,
 * because close may release it.
 */
#include "dialogs/CNRankScene.h"

#include <cstdio>

#include "CNCommon.h"
#include "CNShopScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

// Used for the label's scale and for the position sums below, so the gap after the plate holds
// when it changes.
constexpr float kLevelNumberScale = 0.7f;
}  // namespace

CNRankScene* CNRankScene::create(int sceneIndex, int levelIndex, CNShopDelegate* shopDelegate,
                                 CNRankDelegate* rankDelegate) {
    return engine::createAutoreleased<CNRankScene>(
        [&](CNRankScene& d) { return d.initRank(sceneIndex, levelIndex, shopDelegate, rankDelegate); });
}

bool CNRankScene::initRank(int sceneIndex, int levelIndex, CNShopDelegate* shopDelegate,
                           CNRankDelegate* rankDelegate) {
    // The base dialog has to be set up before children are added to it.
    if (!SHUI::SHDialogBase::init()) return false;
    sceneIndex_ = sceneIndex;
    levelIndex_ = levelIndex;
    shopDelegate_ = shopDelegate;
    rankDelegate_ = rankDelegate;
    SHLanguages* languages = SHLanguages::curLanguages();

    engine::Sprite* background = engine::Sprite::create("gongyong/mban1.png");
    // Everything below is a child of the background or placed by its size, so there is nothing to
    // build without it.
    if (!background) return false;
    background->setPosition(240, 160);
    addChild(background);
    const engine::Size& b = background->getContentSize();

    if (engine::Sprite* title = engine::Sprite::create("ranking/p_9.png")) {
        title->setPosition(b.width / 2, b.height - title->getContentSize().height / 2 - 8);
        background->addChild(title, 1);
    }
    if (engine::Sprite* stage = engine::Sprite::create(languages->valueForFile("ranking/stage.png"))) {
        // With the anchor on the left edge, position x plus width gives the plate's right edge,
        // which the number's placement relies on.
        stage->setAnchorPoint(engine::Vec2(0, 0.5f));
        stage->setPosition(60, b.height - 24);
        background->addChild(stage, 1);
        if (ZRImageLabelSpriteFormated* levelNumber = BRUtility::font_rank_number(1, 1, 0, 0)) {
            // Two ints of at most 11 characters, the dash and the terminator need 24 bytes, so 32
            // is enough. Indices 0 and 4 give "1-5".
            char text[32];
            std::snprintf(text, sizeof text, "%d-%d", sceneIndex + 1, levelIndex + 1);
            levelNumber->setSpace(-5);
            levelNumber->setText(text);
            // Right after the STAGE plate and inside the ribbon's height, clear of the trophy.
            levelNumber->setScale(kLevelNumberScale);
            // The label's width is multiplied by its scale before halving: a width of 100 gives
            // 35, so x lands 6 + 35 past the plate.
            const float half = levelNumber->getTotalWidth() * kLevelNumberScale / 2;
            levelNumber->setPosition(
                stage->getPositionX() + stage->getContentSize().width + 6 + half,
                stage->getPositionY() - levelNumber->getMaxHeight() * kLevelNumberScale / 2);
            background->addChild(levelNumber, 1);
        }
    }

    engine::Menu* menu = engine::Menu::create();
    // At the origin, the items' positions can be worked out directly from the background's size.
    menu->setPosition(0, 0);
    background->addChild(menu, 2);
    if (auto* back = engine::MenuItemImage::create("gongyong/fanhui1.png", "gongyong/fanhui2.png", this,
                                                   &CNRankScene::clickBack)) {
        back->setAnchorPoint(engine::Vec2(0, 1));
        back->setPosition(3, b.height - 3);
        menu->addChild(back);
    }
    if (auto* start = engine::MenuItemImage::create(languages->valueForFile("gongyong/atart1.png"),
                                                    languages->valueForFile("gongyong/atart2.png"), this,
                                                    &CNRankScene::clickStart)) {
        start->setAnchorPoint(engine::Vec2(1, 0.5f));
        start->setPosition(b.width - 20, start->getContentSize().height / 2 + 6);
        menu->addChild(start);
        engine::Label* label = engine::Label::create(languages->valueForString("Start"), "Helvetica-Bold", 20,
                                                     engine::Size(150, 30), engine::Label::HAlignment::CENTER,
                                                     engine::Label::VAlignment::CENTER);
        label->setColor(engine::Color3B(252, 114, 9));
        label->setPosition(start->getContentSize().width / 2, start->getContentSize().height / 2);
        start->addChild(label, 1);
    }

    rankLayer_ = CNRankLayer::create(sceneIndex, levelIndex);
    if (!rankLayer_) return false;
    background->addChild(rankLayer_, 1);
    return true;
}

void CNRankScene::clickBack(engine::Ref*) {
    CNPlayButtonSound();
    // Closing may free the dialog: read what the way back needs first.
    engine::RefPtr<CNRankScene> keep(this);
    CNRankDelegate* delegate = rankDelegate_;
    // The delegate may be null. It is told while the dialog is still open, and the reference above
    // keeps the dialog alive for the close that follows.
    if (delegate) delegate->RankBack();
    close();
}

void CNRankScene::clickStart(engine::Ref*) {
    engine::RefPtr<CNRankScene> keep(this);
    int scene = sceneIndex_, level = levelIndex_;
    CNShopDelegate* shopDelegate = shopDelegate_;
    CNRankDelegate* rankDelegate = rankDelegate_;
    close();
    CNPlayButtonSound();
    // The indices go on zero-based, unlike the label's text, and the shop is queued only after
    // this dialog was told to close.
    SHUI::SHDialogQueue::shareQueue()->insertDialog(
        CNShopScene::create(scene, level, false, shopDelegate, rankDelegate), 0);
}
