/*
 * Lets the player pick a character from a row of scaling cards and, when opened for a level, start
 * that level at the price of a life. initShop sorts the characters, and from then on a character's
 * index serves as its page number and its card's tag. Choosing another card saves the choice,
 * removes the pages and builds them again. Start takes the life, flies a heart to the button and
 * then calls startGame, which closes the dialog and hands over to the shop delegate or pushes the
 * level itself. In browse mode there is no Start button, and going back just closes.
 */
#include "CNShopScene.h"

#include <algorithm>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "CNCommon.h"
#include "CNNotificationNames.h"
#include "LevelLayer.h"
#include "dialogs/CNNoMoreLivesDlg.h"
#include "dialogs/CNRankScene.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

// A card's page is a third of the view's width, so three cards are in sight: the current one and a
// neighbour on each side.
const engine::Size kPageSize(120, 290);
const engine::Size kViewSize(360, 290);
// The row of page dots between the description and the cards, which stand that much higher.
constexpr float kDotsRow = 14;
// Used for the button's scale and again when placing it, because the content size does not include
// the scale.
constexpr float kStartScale = 0.8f;
// The arrows' height: above the Start button.
constexpr float kArrowY = 76;

engine::Label* centredLabel(const std::string& text, float size, const engine::Size& box) {
    return engine::Label::create(text, "Helvetica-Bold", size, box, engine::Label::HAlignment::CENTER,
                                 engine::Label::VAlignment::CENTER);
}

}  // namespace

CNShopScene* CNShopScene::create(int stage, int level, bool browse, CNShopDelegate* shopDelegate,
                                 CNRankDelegate* rankDelegate) {
    return engine::createAutoreleased<CNShopScene>(
        [&](CNShopScene& s) { return s.initShop(stage, level, browse, shopDelegate, rankDelegate); });
}

// Stores the arguments before anything is built, as the layout depends on browse_. The delegates
// are kept as plain pointers and used when the dialog closes, so they must outlive it; either may
// be passed on to the ranking dialog by clickBack.
bool CNShopScene::initShop(int stage, int level, bool browse, CNShopDelegate* shopDelegate,
                           CNRankDelegate* rankDelegate) {
    if (!SHUI::SHDialogBase::init()) return false;
    stage_ = stage;
    level_ = level;
    browse_ = browse;
    shopDelegate_ = shopDelegate;
    rankDelegate_ = rankDelegate;

    panel_ = engine::Sprite::create("gongyong/mban1.png");
    if (!panel_) return false;
    // The anchor is the point of the panel that is put at y = 160, so a larger value lowers the
    // panel. At a height of 300, browse mode has its bottom at 160 - 168 = -8 and level mode at
    // 160 - 138 = 22, which is 30 higher.
    panel_->setAnchorPoint(engine::Vec2(0.5f, browse ? 0.56f : 0.46f));
    panel_->setPosition(240, 160);
    addChild(panel_);

    characters_ = BKDataShare::shareData()->getCharacters();
    // Fixes the order of the cards by ID, whatever order the data came in. Page numbers, tags and
    // the page dots rely on this order, so it must not change while the dialog is open.
    std::sort(characters_.begin(), characters_.end(), [](const BKDataCharacter& a, const BKDataCharacter& b) {
        return a.characterID < b.characterID;
    });
    buildPages();

    const engine::Size& p = panel_->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panel_->addChild(menu, 2);
    if (auto* back = engine::MenuItemImage::create("gongyong/fanhui1.png", "gongyong/fanhui2.png", this,
                                                   &CNShopScene::clickBack)) {
        backButton_ = back;
        back->setAnchorPoint(engine::Vec2(0, 1));
        back->setPosition(3, p.height - 3);
        menu->addChild(back);
    }
    if (!browse_) {
        startButton_ = engine::MenuItemImage::create("gongyong/atart1.png", "gongyong/atart2.png", this,
                                                     &CNShopScene::clickStart);
        if (startButton_) {
            startButton_->setAnchorPoint(engine::Vec2(1, 0.5f));
            // Inside the panel and right of the description box, clear of the arrow above it.
            startButton_->setScale(kStartScale);
            // The right edge is 16 inside the panel and the bottom edge 4 above the panel's. For a
            // picture 50 high, the scaled height is 40, the centre is at 20 + 4 = 24 and the
            // button spans 4 to 44.
            startButton_->setPosition(p.width - 16,
                                      startButton_->getContentSize().height * kStartScale / 2 + 4);
            menu->addChild(startButton_);
            const engine::Size& b = startButton_->getContentSize();
            engine::Label* text =
                centredLabel(SHLanguages::curLanguages()->valueForString("Start"), 20, engine::Size(150, 30));
            text->setColor(engine::Color3B(252, 114, 9));
            text->setPosition(b.width / 2, b.height / 2);
            startButton_->addChild(text, 1);
            // Where the heart will land, the middle of the Start text. It is taken after the
            // button has its scale and place, and kept in world coordinates because clickStart
            // turns it into the dialog's own.
            heartTarget_ = startButton_->convertToWorldSpace(text->getPosition());
        }
    }
    return true;
}

// Builds all that removePages takes away, and the page dots on the first call. initShop and
// refresh both come through here, so whatever must survive a change of character, such as the
// Start and back buttons, is made elsewhere.
void CNShopScene::buildPages() {
    ++buildCount_;
    const engine::Size& p = panel_->getContentSize();
    engine::Node* container = engine::Node::create();
    container->setContentSize(kViewSize);
    pageView_ = SHScrollPageScale::create(kViewSize, container);
    pageView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    pageView_->setBigScale(0.9f);
    pageView_->setSmallScale(0.7f);
    pageView_->setIndicatorDelegate(this);
    pageView_->setPosition((p.width - kViewSize.width) / 2, kDotsRow);
    panel_->addChild(pageView_, 1);

    uint32_t current = BKDataGame::shareGame()->characterID;
    // Stays 0 if the saved ID matches no character, so the view then opens on the first card.
    int currentPage = 0;
    cards_.clear();
    names_.clear();
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        const BKDataCharacter& character = characters_[i];
        engine::Layer* page = engine::Layer::create();
        pageView_->addPage(page, kPageSize);
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        page->addChild(menu);
        auto* card = engine::MenuItemImage::create("shop/x_mban4.png", "shop/x_mban5.png", this,
                                                   &CNShopScene::clickCheckBox);
        if (!card) continue;
        // The index in characters_ is also the page number, which lets clickCheckBox compare the
        // tag with the current page.
        card->setTag(static_cast<int>(i));
        card->setPosition(kPageSize.width / 2, 0.42f * kPageSize.height);
        menu->addChild(card);
        cards_.push_back(card);
        const engine::Size& c = card->getContentSize();
        char picture[32];
        // The file follows from the ID: character 3 uses "shop/ren3.png". If it does not load, the
        // card is shown without a figure.
        std::snprintf(picture, sizeof picture, "shop/ren%u.png", character.characterID);
        if (engine::Sprite* ren = engine::Sprite::create(picture)) {
            ren->setPosition(c.width / 2, c.height / 2 + 15);
            card->addChild(ren);
        }
        // The saved character gets a green name and a check mark, and its page becomes the opening
        // one; the others have red names.
        bool chosen = character.characterID == current;
        // Big enough to read on the smaller side cards too.
        engine::Label* name = centredLabel(character.displayName, 12, engine::Size(76, 20));
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(46, 34);
        name->setColor(chosen ? engine::Color3B(44, 235, 7) : engine::Color3B(240, 40, 51));
        card->addChild(name, 1);
        names_.push_back(name);
        if (chosen) {
            currentPage = static_cast<int>(i);
            if (engine::Sprite* check = engine::Sprite::create("message/dui.png")) {
                check->setPosition(40, 40);
                card->addChild(check, 1);
            }
        }
    }

    descriptionPanel_ = engine::Sprite::create("shop/miaoshu.png");
    if (descriptionPanel_) {
        descriptionPanel_->setPosition(p.width / 2, 30);
        panel_->addChild(descriptionPanel_, 1);
        const engine::Size& d = descriptionPanel_->getContentSize();
        // Starts empty, since gotoPage writes the description of whichever character is current.
        descriptionLabel_ = centredLabel("", 12, engine::Size(d.width - 24, d.height - 8));
        descriptionLabel_->setPosition(d.width / 2, d.height / 2 - 3);
        descriptionPanel_->addChild(descriptionLabel_);
    }

    // The arrows have a menu apart from the Start and back buttons, so that removePages can drop
    // them without touching those two.
    arrowMenu_ = engine::Menu::create();
    arrowMenu_->setPosition(0, 0);
    panel_->addChild(arrowMenu_, 2);
    leftArrow_ = engine::MenuItemImage::create("gongyong/mban3.png", "gongyong/mban3_1.png", this,
                                               &CNShopScene::clickLeft);
    rightArrow_ = engine::MenuItemImage::create("gongyong/anniu7.png", "gongyong/anniu7_1.png", this,
                                                &CNShopScene::clickRight);
    if (leftArrow_ && rightArrow_) {
        float lw = leftArrow_->getContentSize().width;
        // Leaves 40 between the panel's edge and the arrow's outer edge: an arrow 30 wide is
        // centred at x = 55.
        leftArrow_->setPosition(lw / 2 + 40, kArrowY);
        rightArrow_->setPosition(p.width - 40 - lw / 2, kArrowY);
        arrowMenu_->addChild(leftArrow_);
        arrowMenu_->addChild(rightArrow_);
    }
    // Needs the description panel for its height and must come before gotoPage, which marks the
    // current dot.
    buildIndicator();
    // The first build slides to the saved character in 0.3 seconds. A rebuild jumps there, so that
    // the card just tapped does not seem to travel in from the first page.
    pageView_->gotoPage(currentPage, rebuilding_ ? 0 : 0.3f);
}

void CNShopScene::buildIndicator() {
    // Made once: a rebuild of the pages keeps the same number of them.
    if (indicator_) return;
    indicator_ = SHIndicatorScale::create("shop/dian2.png", "shop/dian1.png",
                                          static_cast<int>(characters_.size()), 0, 5);
    if (!indicator_) return;
    // The dots sit in the middle of the row between the description and the cards. With a
    // description 40 high, centred at y = 30, its top is at 50 and the dots stand at 50 + 7 = 57.
    const float descriptionTop =
        descriptionPanel_ ? descriptionPanel_->getPositionY() + descriptionPanel_->getContentSize().height / 2
                          : 0;
    indicator_->setPosition(panel_->getContentSize().width / 2, descriptionTop + kDotsRow / 2);
    panel_->addChild(indicator_, 2);
}

// Takes down the page view, the description and the arrows. Removing a parent takes its children
// along, so the pointers to the label, the arrows, the cards and the names are cleared too.
// gotoPage tests for null, so a call between removal and rebuild does no harm. The dots stay.
void CNShopScene::removePages() {
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{pageView_, descriptionPanel_, arrowMenu_}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    pageView_ = nullptr;
    descriptionPanel_ = nullptr;
    descriptionLabel_ = nullptr;
    arrowMenu_ = nullptr;
    leftArrow_ = rightArrow_ = nullptr;
    cards_.clear();
    names_.clear();
}

// The arrows follow the page passed in, while the dot, the name and the description follow the
// page view's own current page, or the argument when there is no view. With 5 characters the right
// arrow disappears on page 4.
void CNShopScene::gotoPage(int page) {
    int pages = static_cast<int>(characters_.size());
    if (leftArrow_) leftArrow_->setVisible(page != 0);
    if (rightArrow_) rightArrow_->setVisible(page + 1 != pages);
    int current = pageView_ ? pageView_->getCurrentPage() : page;
    if (indicator_) indicator_->setCurrentPage(current);
    // Just the current card shows its name; those on the side cards are hidden.
    for (std::size_t i = 0; i < names_.size(); ++i) names_[i]->setVisible(static_cast<int>(i) == current);
    // The range check also covers an empty character list, where no index is valid.
    if (descriptionLabel_ && current >= 0 && current < pages) {
        descriptionLabel_->setString(characters_[current].description);
    }
}

void CNShopScene::clickLeft(engine::Ref* sender) {
    if (pageView_) pageView_->clickLeftWithoutScroll(sender);
}

void CNShopScene::clickRight(engine::Ref* sender) {
    if (pageView_) pageView_->clickRightWithoutScroll(sender);
}

// Picks the character of the tapped card. A tap on a side card is ignored after the click sound,
// because its tag differs from the current page.
void CNShopScene::clickCheckBox(engine::Ref* sender) {
    CNPlayButtonSound();
    auto* card = dynamic_cast<engine::Node*>(sender);
    if (!card || !pageView_ || card->getTag() != pageView_->getCurrentPage()) return;
    int index = card->getTag();
    if (index < 0 || index >= static_cast<int>(characters_.size())) return;
    BKDataGame* game = BKDataGame::shareGame();
    // Tapping the character already in use changes nothing, so the save and the rebuild are
    // skipped.
    if (characters_[index].characterID == game->characterID) return;
    // Saved before the refresh, since buildPages reads this ID to decide which card is marked and
    // which page to open.
    game->characterID = characters_[index].characterID;
    game->flush();
    // The card is part of what refresh removes: stay alive until done.
    engine::RefPtr<CNShopScene> keep(this);
    refresh();
}

void CNShopScene::refresh() {
    // Set before buildPages, which reads it to choose a jump over a slide.
    rebuilding_ = true;
    removePages();
    buildPages();
    // Posted once the new choice is saved and the pages are rebuilt, so other screens that observe
    // it read the new character.
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::REFRESH);
}

void CNShopScene::showNoMoreLives() {
    SHUI::SHDialogQueue::shareQueue()->insertDialog(CNNoMoreLivesDlg::create(), 0);
}

// The start of a level, in steps: check the lives, lock the button, show the activity, take a
// life, fly the heart. startGame runs when the heart has landed, not here.
void CNShopScene::clickStart(engine::Ref*) {
    CNPlayButtonSound();
    // The flight lasts nearly two seconds, and a second tap in that time would take another life
    // and start the level twice.
    if (starting_) return;
    // Leaves before starting_ is set, so Start works again once the player has lives.
    if (BKDataGame::shareGame()->lives == 0) {
        showNoMoreLives();
        return;
    }
    starting_ = true;
    // Stays up during the flight; startGame takes it down with hideActivity.
    BRUtility::showActivity(true, "", false);
    BKDataShare::shareData()->lifeReduce(1);

    engine::Sprite* heart = engine::Sprite::create("gongyong/xin.png");
    // The action that calls startGame runs on this sprite, so an empty one stands in when the
    // picture is missing. Without a node to run it, the level would never start.
    if (!heart) heart = engine::Sprite::create();
    // Both ends of the flight are turned into the dialog's coordinates, because the heart is added
    // as the dialog's child.
    engine::Vec2 start = convertToNodeSpace(BKDataShare::shareData()->getHeartPosition());
    engine::Vec2 target = convertToNodeSpace(heartTarget_);
    heart->setPosition(start);
    addChild(heart, 10);
    engine::BezierConfig curve;
    // Bends the path up and to the right. From (40, 300) to (400, 40) the control points are (100,
    // 360) and (480, 120), so the heart comes down on the button from the upper right.
    curve.controlPoint_1 = start + engine::Vec2(60, 60);
    curve.controlPoint_2 = target + engine::Vec2(80, 80);
    curve.endPosition = target;
    // Flies for 1.2 seconds, then grows to three times its size while fading to an opacity of 30
    // for 0.6 seconds. startGame is therefore called about 1.8 seconds after the tap.
    heart->runAction(engine::Sequence::create(
        engine::BezierTo::create(1.2f, curve),
        engine::Spawn::create(engine::ScaleTo::create(0.6f, 3.0f), engine::FadeTo::create(0.6f, 30), nullptr),
        engine::CallFunc::create([this] { startGame(); }), nullptr));
}

void CNShopScene::startGame() {
    // Closing may free the dialog: keep it and read what the start needs first.
    engine::RefPtr<CNShopScene> keep(this);
    // With a delegate the level is left entirely to it; without one this dialog pushes the level
    // scene itself. Both happen after close, and just one of them runs.
    CNShopDelegate* delegate = shopDelegate_;
    int stage = stage_, level = level_;
    BRUtility::hideActivity();
    close();
    if (delegate) {
        delegate->startGame();
        return;
    }
    engine::Director::getInstance()->pushScene(LevelLayer::createScene(stage, level));
}

// In level mode the way back leads to the ranking of the same stage and level, with both delegates
// handed on so that it can still start the level. In browse mode the dialog just closes.
void CNShopScene::clickBack(engine::Ref*) {
    CNPlayButtonSound();
    engine::RefPtr<CNShopScene> keep(this);
    // The fields are copied before close, and the ranking is made from the copies once this dialog
    // is closed.
    bool levelMode = !browse_;
    int stage = stage_, level = level_;
    CNShopDelegate* shopDelegate = shopDelegate_;
    CNRankDelegate* rankDelegate = rankDelegate_;
    close();
    if (levelMode) {
        SHUI::SHDialogQueue::shareQueue()->insertDialog(
            CNRankScene::create(stage, level, shopDelegate, rankDelegate), 0);
    }
}
