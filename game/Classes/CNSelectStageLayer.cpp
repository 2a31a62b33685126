/*
 * Shows the levels of the stored stage as buttons on swipeable pages and starts the one that is
 * tapped. init reads the stage once, then builds the title and the pages from it, so stage_ and
 * panel_ must be set before either build step. The page view reports page changes to gotoPage,
 * which shows or hides the arrows. A flag in the user defaults asks for a rebuild, which onEnter
 * carries out through refreshUI. The layer closes itself on the back button or when a finished
 * level posts its return to the lobby.
 */
#include "CNSelectStageLayer.h"

#include <cstdio>

#include "CNCommon.h"
#include "CNInfo.h"
#include "CNNotificationNames.h"
#include "CNStartGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

// While this flag is true, the next onEnter rebuilds the pages. Both init and onEnter set it back
// to false.
constexpr const char* kLevelRefreshKey = "SANDBOX_UNLCOK_LEVEL_REFRESH";
// The page's width and height are written out again as 340 and 290 in the two grid constants
// below, so change them together.
const engine::Size kPageSize(340, 290);
constexpr float kColumnSpacing = 70;
constexpr float kRowSpacing = 60;
// Centres five columns: their four gaps take 280 of the 340 width, which leaves 30 on either side.
// The button centres fall at x = 30, 100, 170, 240 and 310.
constexpr float kFirstColumnX = (340 - 4 * 70) / 2.0f;
// Gives 176 for the top row; with a spacing of 60 the rows stand at y = 176, 116 and 56.
constexpr float kFirstRowY = 0.4f * 290 + 60;

int storedStage() {
    int stage = engine::UserDefault::getInstance()->getIntegerForKey("lastScene", 0);
    // A damaged store must not pick a stage that does not exist.
    return stage < 0 || stage >= CNInfo::kScenes ? 0 : stage;
}

}  // namespace

CNSelectStageLayer* CNSelectStageLayer::create(int) {
    return engine::createAutoreleased<CNSelectStageLayer>([](CNSelectStageLayer& l) { return l.init(); });
}

// Undoes the registration made in init, so no later post reaches a destroyed layer.
CNSelectStageLayer::~CNSelectStageLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// A missing panel picture makes init fail before the observer is added, as nothing can be laid out
// without the panel's size.
bool CNSelectStageLayer::init() {
    if (!SHUI::SHDialogBase::init()) return false;
    stage_ = storedStage();
    // The pages built below already read the current data, so a rebuild asked for earlier is
    // dropped; otherwise the first onEnter would build everything twice.
    engine::UserDefault::getInstance()->setBoolForKey(kLevelRefreshKey, false);
    panel_ = engine::Sprite::create("gongyong/mban1.png");
    if (!panel_) return false;
    panel_->setPosition(240, 160);
    addChild(panel_);
    buildTitle();
    buildPages();
    engine::NotificationCenter::getInstance()->addObserver(this, &CNSelectStageLayer::gameToLobby,
                                                           CNNotificationNames::GAME_TO_LOBBY);
    return true;
}

void CNSelectStageLayer::buildTitle() {
    // The stage's name as the lobby gives it, and the stars won in it so far: without them one
    // stage's list looks exactly like another's.
    const engine::Size& p = panel_->getContentSize();
    const float y = p.height - 24;
    char text[64];
    // Stages count from 0 in the store but from 1 on screen: stage_ 2 gives "3" after the
    // translated word. A long translation is cut at the buffer's end and cannot overrun it.
    std::snprintf(text, sizeof text, "%s %d", SHLanguages::curLanguages()->valueForString("Stage").c_str(),
                  stage_ + 1);
    engine::Label* name =
        engine::Label::create(text, "Helvetica-Bold", 20, engine::Size(200, 28),
                              engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    name->setColor(engine::Color3B(253, 203, 16));
    name->setPosition(p.width / 2, y);
    panel_->addChild(name, 2);
    int stars = 0;
    // Sums the stars of all 60 levels. At three a level the text's right side is 180, so 45 stars
    // read "45/180".
    for (int level = 0; level < kLevels; ++level) stars += CNInfo::loadStarNumberOfLevel(level, stage_);
    std::snprintf(text, sizeof text, "%d/%d", stars, 3 * kLevels);
    starsLabel_ = engine::Label::create(text, "Helvetica-Bold", 15, engine::Size(70, 24),
                                        engine::Label::HAlignment::LEFT, engine::Label::VAlignment::CENTER);
    starsLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    starsLabel_->setPosition(p.width - 88, y);
    panel_->addChild(starsLabel_, 2);
    if (engine::Sprite* star = engine::Sprite::create("stage/g1_xing2.png")) {
        star->setPosition(p.width - 98, y);
        panel_->addChild(star, 2);
    }
}

// Used by init and again by refreshUI, so it makes everything that refreshUI removes: the page
// view and the menu with the arrows and the back button. It reads stage_ and panel_ and leaves
// both as they are.
void CNSelectStageLayer::buildPages() {
    const engine::Size& p = panel_->getContentSize();
    engine::Node* container = engine::Node::create();
    // Four pages side by side: 4 * 340 = 1360 wide.
    container->setContentSize(engine::Size(kPages * kPageSize.width, kPageSize.height));
    pageView_ = SHScrollPage::create(kPageSize, container);
    pageView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    pageView_->setContentSize(container->getContentSize());
    pageView_->setIndicatorDelegate(this);
    pageView_->setPosition((p.width - kPageSize.width) / 2, 13);
    panel_->addChild(pageView_, 1);

    for (int page = 0; page < kPages; ++page) {
        engine::Layer* layer = engine::Layer::create();
        pageView_->addPage(layer);
        for (int k = 0; k < kLevelsPerPage; ++k) {
            // Levels run on across the pages: page 2 with k = 7 is level 37, which the player sees
            // as "38".
            int level = kLevelsPerPage * page + k;
            auto* button = engine::MenuItemImage::create("stage/g1_anniu7.png", "stage/g1_anniu8.png", this,
                                                         &CNSelectStageLayer::clickLevel);
            // Stored even when null, so getLevelButton answers null for a level whose button could
            // not be made.
            levelButtons_[level] = button;
            if (!button) continue;
            // The tag is how clickLevel learns which level was tapped.
            button->setTag(level);
            // k fills the rows from left to right and from the top down. For k = 7, the column is
            // 7 % 5 = 2 and the row 7 / 5 = 1, so the button stands at (170, 116).
            button->setPosition(kFirstColumnX + kColumnSpacing * static_cast<float>(k % 5),
                                kFirstRowY - kRowSpacing * static_cast<float>(k / 5));
            engine::Menu* menu = engine::Menu::create(button, nullptr);
            menu->setPosition(0, 0);
            layer->addChild(menu);

            const engine::Size& b = button->getContentSize();
            char number[8];
            // The precision pads to two digits: level 0 shows "01" and level 59 shows "60".
            std::snprintf(number, sizeof number, "%.2d", level + 1);
            if (ZRImageLabelSpriteFormated* label = BRUtility::font_lv_number(1, 1, 0, 0)) {
                label->setText(number);
                label->setPosition(b.width / 2, b.height / 2 - 5);
                button->addChild(label, 1);
            }
            int stars = CNInfo::loadStarNumberOfLevel(level, stage_);
            // Three empty stars go at 15 to the left of the button's middle, on it, and 15 to the
            // right. Earned ones are laid over them from the left at a higher z-order: with 2
            // stars, s = 0 and 1 are covered and the third stays empty.
            for (int s = 0; s < 3; ++s) {
                engine::Vec2 at(b.width / 2 - 15 + 15 * static_cast<float>(s), 0);
                if (engine::Sprite* empty = engine::Sprite::create("stage/g1_xing1.png")) {
                    empty->setPosition(at);
                    button->addChild(empty, 1);
                }
                if (s < stars) {
                    if (engine::Sprite* earned = engine::Sprite::create("stage/g1_xing2.png")) {
                        earned->setPosition(at);
                        button->addChild(earned, 2);
                    }
                }
            }
        }
    }

    // This menu hangs on the panel, not on a page, so the arrows and the back button stay in place
    // while the pages scroll.
    menu_ = engine::Menu::create();
    menu_->setPosition(0, 0);
    panel_->addChild(menu_, 2);
    leftArrow_ = engine::MenuItemImage::create("gongyong/mban3.png", "gongyong/mban3_1.png", this,
                                               &CNSelectStageLayer::clickLeft);
    rightArrow_ = engine::MenuItemImage::create("gongyong/anniu7.png", "gongyong/anniu7_1.png", this,
                                                &CNSelectStageLayer::clickRight);
    if (leftArrow_ && rightArrow_) {
        float lw = leftArrow_->getContentSize().width;
        leftArrow_->setPosition(lw, 45);
        rightArrow_->setPosition(p.width - lw, 45);
        menu_->addChild(leftArrow_);
        menu_->addChild(rightArrow_);
    }
    if (auto* back = engine::MenuItemImage::create("gongyong/fanhui1.png", "gongyong/fanhui2.png", this,
                                                   &CNSelectStageLayer::clickClose)) {
        back->setAnchorPoint(engine::Vec2(0, 1));
        back->setPosition(5, p.height - 3);
        menu_->addChild(back);
    }
    // Opens on the page that holds the stage's level index: index 37 / 15 gives page 2. It comes
    // after the arrows are made, because gotoPage sets their visibility. The 0 skips the slide.
    pageView_->gotoPage(CNInfo::getLevelIndexOfScene(stage_) / kLevelsPerPage, 0);
    pageView_->registerAgain();
}

engine::MenuItemImage* CNSelectStageLayer::getLevelButton(int level) const {
    return level >= 0 && level < kLevels ? levelButtons_[level] : nullptr;
}

// Hides the arrow that would lead nowhere: the left one on page 0, the right one on page 3. The
// null checks cover pictures that did not load.
void CNSelectStageLayer::gotoPage(int page) {
    if (leftArrow_) leftArrow_->setVisible(page != 0);
    if (rightArrow_) rightArrow_->setVisible(page + 1 != kPages);
}

void CNSelectStageLayer::clickLeft(engine::Ref* sender) {
    if (pageView_) pageView_->clickLeftWithoutScroll(sender);
}

void CNSelectStageLayer::clickRight(engine::Ref* sender) {
    if (pageView_) pageView_->clickRightWithoutScroll(sender);
}

void CNSelectStageLayer::clickLevel(engine::Ref* sender) {
    // A touch that moved the pages was a swipe, so letting go over a button must not start its
    // level.
    if (pageView_ && pageView_->getIsMoved()) return;
    CNPlayButtonSound();
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The cast gives null for a null sender or one that is no node, and then there is no tag to
    // read.
    if (!button) return;
    CNStartGame::startFromStageList(stage_, button->getTag());
}

void CNSelectStageLayer::clickClose(engine::Ref*) {
    CNPlayButtonSound();
    close();
}

// Observer of GAME_TO_LOBBY. It closes as the back button does, but without the click sound, since
// no button was pressed.
void CNSelectStageLayer::gameToLobby(engine::Ref*) {
    close();
}

// Tears down the pages and the menu, then builds them anew from the stored stage. The local
// reference keeps the layer alive until the rebuild is done. Each pointer into the removed nodes
// is nulled, so nothing can reach a freed button in between.
void CNSelectStageLayer::refreshUI() {
    engine::RefPtr<CNSelectStageLayer> keep(this);
    if (pageView_) pageView_->removeFromParentAndCleanup(true);
    if (menu_) menu_->removeFromParentAndCleanup(true);
    pageView_ = nullptr;
    menu_ = nullptr;
    leftArrow_ = rightArrow_ = nullptr;
    for (auto& button : levelButtons_) button = nullptr;
    // Read again before building, because buildPages takes both the stars and the opening page
    // from stage_.
    stage_ = storedStage();
    buildPages();
}

void CNSelectStageLayer::onEnter() {
    SHUI::SHDialogBase::onEnter();
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The base class enters first. The flag is cleared after the rebuild, so one request gives one
    // rebuild and later entries leave the pages alone.
    if (defaults->getBoolForKey(kLevelRefreshKey, false)) {
        refreshUI();
        defaults->setBoolForKey(kLevelRefreshKey, false);
    }
}
