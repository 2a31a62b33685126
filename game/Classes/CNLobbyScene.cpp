/*
 * Builds the lobby from a top bar and a two-page stage panel, then keeps both current while it is
 * on stage. Lives and countdown are read from the shared game data once a second, while
 * notifications switch the Facebook button between its plain, connected and blinking forms.
 * Presses open dialogs through the shared dialog queue or, for the editor, push a scene. onEnter
 * and onExit pair up the observers, the timer and the life schedule, and onEnter also rebuilds the
 * stage pages when the flag under kSceneRefreshKey asks for it.
 */
#include "CNLobbyScene.h"

#include <algorithm>
#include <cstdio>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKDefaults.h"
#include "CNCommon.h"
#include "CNInfo.h"
#include "CNNotificationNames.h"
#include "CNSelectStageLayer.h"
#include "Editor/CNEditorLayer.h"
#include "CNSettingDlg.h"
#include "CNShopScene.h"
#include "dialogs/CNALivesDlg.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "platform/MXSharers.h"
#include "supports/BRUtility.h"
#include "supports/SHFormatter.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtility.h"
#include "ui/SHDialogQueue.h"

namespace {

// The visible part of the scroll view, which is one page. The container behind it is two pages
// wide, 820 by 220.
const engine::Size kStagePage(410, 220);
// The top bar is laid out for this width and drawn smaller on narrower (4:3) windows.
constexpr float kTopBarWidth = 480;
// Room kept between the stage panel and the window's sides.
constexpr float kPanelMargin = 4;

engine::Label* label(const std::string& text, float size, const engine::Size& box) {
    return engine::Label::create(text, "Helvetica-Bold", size, box, engine::Label::HAlignment::CENTER,
                                 engine::Label::VAlignment::CENTER);
}

// A null child is skipped, so callers can pass the result of Sprite::create straight in and a
// picture that could not be made is just left out.
void addCentred(engine::Node* parent, engine::Node* child, float x, float y, int z = 1) {
    if (!child) return;
    child->setPosition(x, y);
    parent->addChild(child, z);
}

// The cast makes the argument match %lu whatever integer type lives has, and 32 characters hold
// even a 64-bit count, which has at most 20 digits.
std::string livesText() {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(BKDataGame::shareGame()->lives));
    return "X" + SHSupports::SHFormatter::formatDigitalsWithMaxLength(digits, 3, 0);
}

bool friendsBound() {
    return CNFacebookConnect::isBound();
}

}  // namespace

// The argument is not read. The lobby must stay a direct child of the scene, because the loading
// scene looks for it among the scene's children to hand over a late update offer.
engine::Scene* CNLobbyScene::scene(int) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("CNLobbyScene");
    if (CNLobbyScene* lobby = create()) scene->addChild(lobby, 1);
    return scene;
}

CNLobbyScene* CNLobbyScene::create() {
    return engine::createAutoreleased<CNLobbyScene>([](CNLobbyScene& l) { return l.init(); });
}

CNLobbyScene::~CNLobbyScene() {
    // The login object was given this lobby as its listener. Clearing it keeps a late answer from
    // reaching a destroyed lobby if something else still holds the object.
    if (connect_) connect_->setListener(nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool CNLobbyScene::init() {
    if (!engine::Layer::init()) return false;
    // Set before anything is built, since the background, the top bar and the panel are all sized
    // from it.
    window_ = engine::Director::getInstance()->getWinSize();
    setKeypadEnabled(true);
    // The pages are built fresh below, so a refresh still asked for is dropped here; otherwise the
    // first onEnter would throw them away and build them again.
    engine::UserDefault::getInstance()->setBoolForKey(kSceneRefreshKey, false);
    SHSupports::SHUtility::scaleLayerToCenter(this, window_);

    if (engine::Sprite* background = engine::Sprite::create("gongyong/bj.png")) {
        const engine::Size& b = background->getContentSize();
        background->setScale(window_.width / b.width, window_.height / b.height);
        addCentred(this, background, window_.width / 2, window_.height / 2, -1);
    }
    buildTopBar();
    stagePanel_ = engine::Sprite::create("gongyong/mban2.png");
    if (stagePanel_) {
        // The anchor lies a little above the panel's middle, so the middle ends up 6% of the
        // panel's height below the window's centre.
        stagePanel_->setAnchorPoint(engine::Vec2(0.5f, 0.56f));
        const float panelWidth = stagePanel_->getContentSize().width;
        // Shrinks a panel that is too wide but never enlarges one: a 500-wide panel in a 480-wide
        // window is drawn at (480 - 8) / 500, about 0.94. The test keeps a picture of no width
        // from causing a division by zero.
        if (panelWidth > 0)
            stagePanel_->setScale(std::min(1.0f, (window_.width - 2 * kPanelMargin) / panelWidth));
        addCentred(this, stagePanel_, window_.width / 2, window_.height / 2, 0);
        buildStagePages();
    }
    engine::AudioEngine::getInstance()->playBackgroundMusic("bg_home.mp3", true);
    return true;
}

void CNLobbyScene::buildTopBar() {
    SHLanguages* languages = SHLanguages::curLanguages();
    // The bar's buttons span its whole design width; a narrower window draws the bar smaller,
    // hanging from the top edge, rather than cutting the heart and the settings off.
    const float w = kTopBarWidth, h = window_.height;
    engine::Node* bar = engine::Node::create();
    bar->setContentSize(engine::Size(w, h));
    bar->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Everything on the bar is placed in its own 480-wide space, not in window coordinates. A
    // 426-wide window gives a scale of about 0.89, and because the anchor is on the top edge, a
    // button 30 below the top is then drawn about 27 below it.
    bar->setScale(std::min(1.0f, window_.width / w));
    bar->setPosition(window_.width / 2, h);
    addChild(bar, 1);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    bar->addChild(menu);

    lifeButton_ = engine::MenuItemImage::create("gongyong/mban5-2.png", "gongyong/mban5-3.png", this,
                                                &CNLobbyScene::clickLife);
    if (lifeButton_) {
        lifeButton_->setPosition(w / 2 - 165, h - 30);
        menu->addChild(lifeButton_);
        const engine::Size& l = lifeButton_->getContentSize();
        addCentred(lifeButton_, engine::Sprite::create("gongyong/mban5-1.png"), l.width / 2 + 15,
                   l.height / 2);
        livesLabel_ = label(livesText(), 15, engine::Size(40, 25));
        addCentred(lifeButton_, livesLabel_, 62, l.height / 2, 2);
        countdownLabel_ = label("", 15, engine::Size(50, 25));
        addCentred(lifeButton_, countdownLabel_, 114, l.height / 2, 2);
        // Converted only once the button hangs under the menu, the bar and this layer, since the
        // position and scale of each go into the result.
        BKDataShare::shareData()->setHeartPosition(lifeButton_->convertToWorldSpace(engine::Vec2(23, 22)));
    }
    float barY = lifeButton_ ? lifeButton_->getPositionY() : h - 30;

    if (auto* shop = engine::MenuItemImage::create("gongyong/anniu1.png", "gongyong/anniu2.png", this,
                                                   &CNLobbyScene::clickShop)) {
        shopButton_ = shop;
        shop->setPosition(w / 2 - 25, barY);
        menu->addChild(shop);
        const engine::Size& s = shop->getContentSize();
        addCentred(shop, engine::Sprite::create("gongyong/che.png"), 35, s.height / 2);
        engine::Label* text = label(languages->valueForString("SHOP"), 15, engine::Size(100, 25));
        text->setColor(engine::Color3B(32, 137, 28));
        addCentred(shop, text, s.width / 2 + 15, s.height / 2);
    }

    facebookButton_ =
        engine::MenuItemImage::create("gongyong/anniu1.png", "gongyong/anniu2.png", "gongyong/anniu3.png",
                                      this, &CNLobbyScene::clickFaceBook);
    if (facebookButton_) {
        facebookButton_->setPosition(w / 2 + 111, barY);
        menu->addChild(facebookButton_);
        const engine::Size& f = facebookButton_->getContentSize();
        facebookIcon_ = engine::Sprite::create("gongyong/face.png");
        addCentred(facebookButton_, facebookIcon_, 28, f.height / 2);
        // A little smaller than the other captions: the word is wide in our font.
        facebookLabel_ = label("FACEBOOK", 13, engine::Size(95, 25));
        facebookLabel_->setColor(engine::Color3B(10, 78, 158));
        addCentred(facebookButton_, facebookLabel_, 86, f.height / 2);
        badge_ = SHBadgeNumber::create("gongyong/ts_db.png", 0, "Helvetica-Bold", 12,
                                       engine::Color3B(255, 255, 255), 99);
        if (badge_) {
            badge_->setScale(0.8f);
            addCentred(facebookButton_, badge_, 40, 35, 3);
        }
        // The light is a child of the bar, not of the button, so it is placed at the button's own
        // position and drawn above the whole menu. It stays hidden until ShowASLife starts the
        // blinking.
        light_ = engine::Sprite::create("gongyong/anniu4.png");
        if (light_) {
            light_->setVisible(false);
            addCentred(bar, light_, facebookButton_->getPositionX(), facebookButton_->getPositionY(), 2);
        }
    }

    if (auto* settings = engine::MenuItemImage::create("gongyong/shezhi1.png", "gongyong/shezhi2.png", this,
                                                       &CNLobbyScene::clickSetting)) {
        // Placed relative to the Facebook button, with the same spot assumed when that button
        // could not be made: 240 + 111 + 95 puts the settings at x = 446 either way.
        float fx = facebookButton_ ? facebookButton_->getPositionX() : w / 2 + 111;
        settingButton_ = settings;
        settings->setPosition(fx + 95, barY);
        menu->addChild(settings);
    }
    // Comes after the labels exist, because it fills in the countdown, which was created empty. A
    // player who is already bound then gets the connected form from the start.
    updateLifeCountDown(0);
    if (friendsBound()) showConnectedForm();
}

// Used by init and again by unlockSceneRefresh. A second call needs the old page view and arrows
// removed first, since this one adds new ones without looking for them.
void CNLobbyScene::buildStagePages() {
    SHLanguages* languages = SHLanguages::curLanguages();
    const engine::Size& p = stagePanel_->getContentSize();
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(2 * kStagePage.width, kStagePage.height));
    pageView_ = SHScrollPage::create(kStagePage, container);
    pageView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    pageView_->setContentSize(container->getContentSize());
    pageView_->setIndicatorDelegate(this);
    pageView_->setPosition((p.width - kStagePage.width) / 2, 37);
    stagePanel_->addChild(pageView_, 1);

    for (int page = 0; page < 2; ++page) {
        engine::Layer* layer = engine::Layer::create();
        pageView_->addPage(layer);
        if (page == 1) addEditorButton(layer);
        for (int column = 0; column < 3; ++column) {
            // Stages are numbered from 0 across the pages, so page 1, column 2 is stage 5. Slots
            // from kStages on get the locked picture, no click handler and no entry in
            // stageButtons_, which keeps the index within the array.
            int stage = page * 3 + column;
            bool playable = stage < kStages;
            engine::MenuItemImage* button =
                playable ? engine::MenuItemImage::create("menu/s_mban2.png", "menu/s_mban3.png", this,
                                                         &CNLobbyScene::clickStage)
                         : engine::MenuItemImage::create("menu/s_mban4.png", "menu/s_mban4.png");
            if (!button) continue;
            button->setScale(0.9f);
            // The columns sit at 75, 205 and 335, leaving 75 on both sides of the 410-wide page.
            button->setPosition(75 + 130 * static_cast<float>(column),
                                0.46f * layer->getContentSize().height);
            engine::Menu* menu = engine::Menu::create(button, nullptr);
            menu->setPosition(0, 0);
            layer->addChild(menu);
            const engine::Size& b = button->getContentSize();
            char icon[32];
            std::snprintf(icon, sizeof icon, "menu/%d.png", playable ? stage + 1 : 5);
            addCentred(button, engine::Sprite::create(icon), b.width / 2, b.height / 2);
            if (!playable) continue;
            // The tag carries the stage number to clickStage, which has nothing else to tell the
            // buttons apart.
            button->setTag(stage);
            stageButtons_[stage] = button;
            char title[64];
            std::snprintf(title, sizeof title, "%s %d", languages->valueForString("Stage").c_str(),
                          stage + 1);
            engine::Label* text = label(title, 18, engine::Size(104, 24));
            text->setColor(engine::Color3B(253, 203, 16));
            addCentred(button, text, b.width / 2, 32, 2);
        }
    }

    arrowMenu_ = engine::Menu::create();
    arrowMenu_->setPosition(0, 0);
    stagePanel_->addChild(arrowMenu_, 2);
    leftArrow_ = engine::MenuItemImage::create("gongyong/mban3.png", "gongyong/mban3_1.png",
                                               "gongyong/mban3_2.png", this, &CNLobbyScene::clickLeft);
    rightArrow_ = engine::MenuItemImage::create("gongyong/anniu7.png", "gongyong/anniu7_1.png",
                                                "gongyong/anniu7_2.png", this, &CNLobbyScene::clickRight);
    if (leftArrow_ && rightArrow_) {
        float lw = leftArrow_->getContentSize().width;
        leftArrow_->setPosition(lw + 20, 37);
        rightArrow_->setPosition(p.width - lw - 30, 37);
        arrowMenu_->addChild(leftArrow_);
        arrowMenu_->addChild(rightArrow_);
    }
    // The indicator hangs on the panel rather than on the page view, so it survives a refresh and
    // must not be added a second time.
    if (!indicator_) {
        indicator_ = SHIndicator::create("gongyong/dian2.png", "gongyong/dian1.png",
                                         pageView_->getPagesNumber(), 0, 5);
        if (indicator_) addCentred(stagePanel_, indicator_, p.width / 2, pageView_->getPositionY() + 13, 2);
    }
    // There are three stages to a page, so integer division gives the page: index 2 is on page 0,
    // index 4 on page 1. This comes after the arrows and the indicator are made, as a page change
    // has to update both.
    pageView_->gotoPage(CNInfo::getStageIndex() / 3, 0);
    pageView_->registerAgain();
}

// Gives null for a stage outside 0 to kStages - 1, so callers must check the result.
engine::MenuItemImage* CNLobbyScene::getStageButton(int stage) const {
    return stage >= 0 && stage < kStages ? stageButtons_[stage] : nullptr;
}

void CNLobbyScene::unlockSceneRefresh() {
    // Holds a reference for the length of the call, so that removing the children cannot free the
    // lobby while this method still uses it.
    engine::RefPtr<CNLobbyScene> keep(this);
    if (pageView_) pageView_->removeFromParentAndCleanup(true);
    if (arrowMenu_) arrowMenu_->removeFromParentAndCleanup(true);
    // The pointers are cleared along with the nodes they led to. The click handlers and gotoPage
    // test them for null, so a call that comes in before the rebuild does nothing to removed
    // nodes.
    pageView_ = nullptr;
    arrowMenu_ = nullptr;
    leftArrow_ = rightArrow_ = nullptr;
    for (auto& button : stageButtons_) button = nullptr;
    if (stagePanel_) buildStagePages();
}

// The page view's indicator delegate call, which keeps the dots and arrows in step with the page.
// With two pages, page 0 disables the left arrow and page 1 the right one, as 1 + 1 equals the
// page count.
void CNLobbyScene::gotoPage(int page) {
    if (indicator_) indicator_->setCurrentPage(page);
    int pages = pageView_ ? pageView_->getPagesNumber() : 2;
    if (leftArrow_) leftArrow_->setEnabled(page != 0);
    if (rightArrow_) rightArrow_->setEnabled(page + 1 != pages);
}

void CNLobbyScene::clickLeft(engine::Ref* sender) {
    if (pageView_) pageView_->clickLeftWithoutScroll(sender);
}

void CNLobbyScene::clickRight(engine::Ref* sender) {
    if (pageView_) pageView_->clickRightWithoutScroll(sender);
}

void CNLobbyScene::clickStage(engine::Ref* sender) {
    // A touch that moved the pages is not also taken as a press on the stage under it.
    if (pageView_ && pageView_->getIsMoved()) return;
    CNPlayButtonSound();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    engine::UserDefault::getInstance()->setIntegerForKey("lastScene", button->getTag());
    SHUI::SHDialogQueue::shareQueue()->insertDialog(CNSelectStageLayer::create(button->getTag()), 0);
}

void CNLobbyScene::addEditorButton(engine::Node* page) {
    // Below the slots of the stages still to come, which stay locked and silent.
    if (!page) return;
    auto* editor = engine::MenuItemImage::create("gongyong/anniu1.png", "gongyong/anniu2.png", this,
                                                 &CNLobbyScene::clickEditor);
    if (!editor) return;
    editor->setScale(0.72f);
    editor->setPosition(270, 12);
    editor->setTag(kEditorButtonTag);
    const engine::Size& s = editor->getContentSize();
    // The caption's box is 10 narrower than the button, which leaves 5 free at each side.
    engine::Label* text = label(SHLanguages::curLanguages()->valueForString("Level editor"), 17,
                                engine::Size(s.width - 10, 25));
    text->setColor(engine::Color3B(30, 110, 40));
    addCentred(editor, text, s.width / 2, s.height / 2);
    engine::Menu* menu = engine::Menu::create(editor, nullptr);
    menu->setPosition(0, 0);
    page->addChild(menu, 2);
    editorButton_ = editor;
}

void CNLobbyScene::clickEditor(engine::Ref*) {
    if (pageView_ && pageView_->getIsMoved()) return;
    CNPlayButtonSound();
    // Pushed rather than replaced, so this lobby stays on the director's stack and its onEnter
    // runs again when the editor is popped.
    engine::Director::getInstance()->pushScene(CNEditorLayer::scene(""));
}

void CNLobbyScene::clickLife(engine::Ref*) {
    CNPlayButtonSound();
    CNShopScene::showNoMoreLives();
}

void CNLobbyScene::clickShop(engine::Ref*) {
    CNPlayButtonSound();
    SHUI::SHDialogQueue::shareQueue()->insertDialog(CNShopScene::create(0, 0, true, nullptr, nullptr), 0);
}

void CNLobbyScene::clickSetting(engine::Ref*) {
    CNPlayButtonSound();
    SHUI::SHDialogQueue::shareQueue()->insertDialog(CNSettingDlg::create(), 0);
}

void CNLobbyScene::clickFaceBook(engine::Ref*) {
    CNPlayButtonSound();
    // showConnectedForm disables the button and ShowASLife enables it again, so a bound player can
    // normally press it only while life messages are waiting.
    if (friendsBound()) {
        SHUI::SHDialogQueue::shareQueue()->insertDialog(CNALivesDlg::create(), 0);
        return;
    }
    startFacebookLogin();
}

// Starts a login, also when the player retries after an error. The busy view put up here is taken
// down by faceBookLoginRefresh on success and by ErrorDlg on failure, so both paths must keep
// doing that.
void CNLobbyScene::startFacebookLogin() {
    BRUtility::showActivity(true, SHLanguages::curLanguages()->valueForString("Please wait a moment..."),
                            true);
    // An earlier attempt loses its listener before it is replaced, so its late answer cannot be
    // mistaken for the new one's. The new object is stored before start(), so it is already held
    // if the answer comes during that call.
    if (connect_) connect_->setListener(nullptr);
    connect_ = engine::RefPtr<CNFacebookConnect>::adopt(new CNFacebookConnect(this));
    connect_->start();
}

void CNLobbyScene::facebookConnectDidFinish() {
    // With a delay of 0 the refresh is left to the scheduler instead of running inside the login
    // object's own callback. The string is the key this lambda is scheduled under.
    scheduleOnce([this](float) { faceBookLoginRefresh(nullptr); }, 0, "CNLobbyScene::faceBookLoginRefresh");
    BKDataShare::shareData()->StartLifeSchedule();
}

void CNLobbyScene::facebookConnectDidFail() {
    // Deferred like the success case, so the dialog, whose OK button replaces connect_, is not
    // built from inside that object's callback.
    scheduleOnce(&CNLobbyScene::ErrorDlg, 0);
}

void CNLobbyScene::ErrorDlg(float) {
    BRUtility::hideActivity();
    SHLanguages* languages = SHLanguages::curLanguages();
    CNDlgLayer* dialog = CNDlgLayer::create(
        languages->valueForString("Tips"),
        languages->valueForString("Error occurs while facebook's authorization, please retry."),
        CNDlgButtonOKCancel, this, true);
    SHUI::SHDialogQueue::shareQueue()->addDialog(dialog);
}

void CNLobbyScene::dialogWillCloseWithButton(SHUI::SHDialogBase*, CNDlgButton button) {
    // OK on the error dialog tries the login again, and a further failure brings the dialog back.
    // Any other button leaves the player unconnected.
    if (button == CNDlgButtonOK) startFacebookLogin();
}

// Called directly with 0 for an immediate update and by the one-second timer; the elapsed time is
// not used. One life short of fullLives shows the countdown, while fullLives or more shows the
// word for full.
void CNLobbyScene::updateLifeCountDown(float) {
    BKDataShare* share = BKDataShare::shareData();
    uint32_t seconds = share->getLastTimeOfLifeCountdown();
    if (countdownLabel_) {
        countdownLabel_->setString(BKDataGame::shareGame()->lives < BKDefaults::fullLives
                                       ? BKDataShare::formatlastTime(seconds)
                                       : SHLanguages::curLanguages()->valueForString("Full"));
    }
    if (livesLabel_) livesLabel_->setString(livesText());
}

void CNLobbyScene::refreshUI(engine::Ref*) {
    updateLifeCountDown(0);
}

// Changes the caption and icon of the existing button instead of building a new one, so calling it
// again is harmless. The button stays disabled until ShowASLife finds something to open.
void CNLobbyScene::showConnectedForm() {
    if (facebookLabel_) facebookLabel_->setString(SHLanguages::curLanguages()->valueForString("MESSAGE"));
    if (facebookIcon_) {
        if (engine::Texture2D* texture =
                engine::TextureCache::getInstance()->addImage("gongyong/xinxi.png")) {
            facebookIcon_->setTexture(texture);
        }
    }
    if (facebookButton_) facebookButton_->setEnabled(false);
}

// Reached from the scheduled call after a login and from the FACEBOOK_LOGGED_IN notification. It
// may run twice for one login and ignores its argument, which is why null can be passed.
void CNLobbyScene::faceBookLoginRefresh(engine::Ref*) {
    BRUtility::hideActivity();
    showConnectedForm();
}

void CNLobbyScene::ShowASLife(engine::Ref*) {
    BKDataShare* share = BKDataShare::shareData();
    // Received lives take precedence, and requests count only when there are none: 2 received and
    // 3 requests show 2, while 0 and 3 show 3. With neither, the button is left as it is.
    std::size_t n = !share->getLifeReceives().friends.empty() ? share->getLifeReceives().friends.size()
                                                              : share->getLifeRequests().friends.size();
    if (n < 1) return;
    // ShowLight flips the light every half second, so a full blink takes one second.
    schedule(&CNLobbyScene::ShowLight, 0.5f);
    if (light_) light_->setVisible(true);
    if (facebookButton_) facebookButton_->setEnabled(true);
    if (badge_) {
        badge_->setNumber(static_cast<int>(n));
        badge_->setVisible(true);
    }
}

void CNLobbyScene::UnShowASLife(engine::Ref*) {
    // The timer stops before the light is hidden; left running, it would show the light again on
    // its next tick.
    unschedule(&CNLobbyScene::ShowLight);
    if (light_) light_->setVisible(false);
    if (badge_) badge_->setVisible(false);
    if (facebookButton_) facebookButton_->setEnabled(false);
}

void CNLobbyScene::ShowLight(float) {
    if (light_) light_->setVisible(!light_->isVisible());
}

void CNLobbyScene::onEnter() {
    engine::Layer::onEnter();
    // Brings the labels up to date at once, since the timer first fires a second from now.
    updateLifeCountDown(0);
    schedule(&CNLobbyScene::updateLifeCountDown, 1.0f);
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, &CNLobbyScene::faceBookLoginRefresh, CNNotificationNames::FACEBOOK_LOGGED_IN);
    center->addObserver(this, &CNLobbyScene::refreshUI, CNNotificationNames::REFRESH);
    center->addObserver(this, &CNLobbyScene::ShowASLife, CNNotificationNames::LIFE_MESSAGES);
    center->addObserver(this, &CNLobbyScene::UnShowASLife, CNNotificationNames::LIFE_END);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The flag is cleared after the rebuild, so one request rebuilds the pages once and not on
    // every later entry.
    if (defaults->getBoolForKey(kSceneRefreshKey, false)) {
        unlockSceneRefresh();
        defaults->setBoolForKey(kSceneRefreshKey, false);
    }
    if (friendsBound()) BKDataShare::shareData()->StartLifeSchedule();
    int stagePage = CNInfo::getStageIndex() / 3;
    // Only ever moves forward: with the stage index at 3 and page 0 showing, it scrolls to page 1
    // over 0.3 seconds, but a player already on a later page stays there.
    if (pageView_ && pageView_->getCurrentPage() < stagePage) pageView_->gotoPage(stagePage, 0.3f);
}

// Undoes what onEnter registered, since onEnter runs again on every return to the lobby and would
// otherwise add the observers a second time.
void CNLobbyScene::onExit() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (const char* name : {CNNotificationNames::FACEBOOK_LOGGED_IN, CNNotificationNames::REFRESH,
                             CNNotificationNames::LIFE_MESSAGES, CNNotificationNames::LIFE_END})
        center->removeObserver(this, name);
    unschedule(&CNLobbyScene::updateLifeCountDown);
    if (friendsBound()) BKDataShare::shareData()->StopLifeSchedule();
    engine::Layer::onExit();
}

void CNLobbyScene::keyBackClicked() {
    // The busy view takes this key away with itself; leaving is for the next one.
    if (BRUtility::isActivityShown()) return;
    MXSharers::showExitConfirmDlg();
}
