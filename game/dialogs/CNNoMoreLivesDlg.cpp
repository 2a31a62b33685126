/*
 * Runs a dialog that offers one way to more lives, chosen once in init and followed by OnConnect.
 * The WeChat way shares a link and, on success, adds lives locally. The Facebook way logs in first
 * if needed, opens the friend request, then reports the recipients to the server through
 * lifeInterface_. Platform results pass through relay_ before they touch the dialog's fields.
 * Failures meet in showError, whose OK button starts OnConnect again, while closing the "sent"
 * notice closes this dialog too. A one-second timer refreshes the remaining time and the wording.
 */
#include "dialogs/CNNoMoreLivesDlg.h"

#include <cstdio>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKDefaults.h"
#include "BuildSettings.h"
#include "CNCommon.h"
#include "CNNotificationNames.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "platform/MXFacebook.h"
#include "platform/MXWeixin.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

// Room between a button's ends and what it carries.
constexpr float kButtonInset = 8;

const engine::Color3B kBlue(114, 210, 246);

std::string text(const char* key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

engine::Label* boxLabel(const std::string& value, float size, const engine::Size& box) {
    return engine::Label::create(value, "Helvetica-Bold", size, box, engine::Label::HAlignment::CENTER,
                                 engine::Label::VAlignment::CENTER);
}

// Puts a dash at both ends of the translated text, so a translation "ABC" becomes "-ABC-".
std::string dashed(const char* key) {
    return "-" + text(key) + "-";
}

}  // namespace

CNNoMoreLivesDlg* CNNoMoreLivesDlg::create() {
    return engine::createAutoreleased<CNNoMoreLivesDlg>([](CNNoMoreLivesDlg& d) { return d.init(); });
}

CNNoMoreLivesDlg::~CNNoMoreLivesDlg() {
    // The platform classes and the two helper objects were given a bare pointer to this dialog.
    // Dropping the RefPtr members releases only this dialog's references, so the callbacks are
    // detached explicitly in case a helper lives on.
    MXFacebook::clearDelegate(this);
    MXWeixin::clearDelegate(this);
    if (lifeInterface_) lifeInterface_->setDelegate(nullptr);
    if (connect_) connect_->setListener(nullptr);
}

bool CNNoMoreLivesDlg::init() {
    if (!SHUI::SHDialogBase::init()) return false;
    // All three conditions must hold, otherwise the Facebook way is used. The result is stored so
    // that the caption, the icon and the button's action agree for the dialog's whole life.
    wechatMode_ = MXWeixin::isInstalled() && MXWeixin::isTimeLineSupported() &&
                  engine::Device::getCurrentLanguageType() == engine::Device::LANGUAGE_CHINESE;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    background_ = engine::Sprite::create("gongyong/getmore.png");
    // The labels and the menu are children of this sprite, and applyLivesForm uses it without a
    // test, so there is no dialog without it.
    if (!background_) return false;
    background_->setPosition(win.width / 2, win.height / 2 + 20);
    addChild(background_);
    const engine::Size& b = background_->getContentSize();

    // Wider than the title's original box so the longer form fits on one line in our font.
    titleLabel_ = boxLabel(dashed("NO MORE LIVES"), 15, engine::Size(210, 20));
    titleLabel_->setColor(engine::Color3B(253, 158, 22));
    titleLabel_->setPosition(b.width / 2 - 10, b.height / 2 + 40);
    background_->addChild(titleLabel_, 1);

    std::string info;
    if (wechatMode_) {
        char buffer[256];
        // The translation itself is the format, so it must keep exactly one %d to match the int
        // passed. The temporary string lives until the call ends, which keeps its c_str valid.
        std::snprintf(buffer, sizeof buffer, text("Share to WeChat Moments and get %d extra lives!").c_str(),
                      static_cast<int>(BKDefaults::weixinPlusLives));
        info = buffer;
    } else {
        info = text("Ask your Facebook friends to send you extra lives!");
    }
    infoLabel_ = boxLabel(info, 12, engine::Size(180, 150));
    infoLabel_->setColor(kBlue);
    infoLabel_->setPosition(b.width / 2 - 10, b.height / 2);
    background_->addChild(infoLabel_, 1);

    nextLifeLabel_ = boxLabel("", 16, engine::Size(200, 50));
    nextLifeLabel_->setColor(kBlue);
    nextLifeLabel_->setPosition(b.width / 2 - 10, b.height / 2 - 40);
    background_->addChild(nextLifeLabel_, 1);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    background_->addChild(menu, 2);
    if (auto* connect = engine::MenuItemImage::create("gongyong/anniu10.png", "gongyong/anniu11.png", this,
                                                      &CNNoMoreLivesDlg::OnConnect)) {
        connect->setPosition(b.width / 2 - 65, b.height / 2 - 85);
        menu->addChild(connect);
        const engine::Size& c = connect->getContentSize();
        // The icon at the button's left end, the caption in the room right of it.
        float captionLeft = kButtonInset;
        if (engine::Sprite* icon =
                engine::Sprite::create(wechatMode_ ? "gongyong/weixin.png" : "gongyong/face.png")) {
            icon->setScale(0.9f);
            const float iconWidth = icon->getContentSize().width * 0.9f;
            icon->setPosition(kButtonInset + iconWidth / 2, c.height / 2);
            connect->addChild(icon, 1);
            captionLeft += iconWidth + 3;
        }
        // The caption gets what is left between the icon and the right inset. For example, a
        // 40-wide icon on a 150-wide button is drawn 36 wide, so the caption starts at 8 + 36 + 3
        // = 47 and is 150 - 8 - 47 = 95 wide, ending at 142. Without an icon it starts at 8.
        const float captionWidth = c.width - kButtonInset - captionLeft;
        engine::Label* caption = boxLabel(text(wechatMode_ ? "分享到微信" : "Ask friends"), 11,
                                          engine::Size(captionWidth, c.height));
        caption->setPosition(captionLeft + captionWidth / 2, c.height / 2);
        connect->addChild(caption, 1);
    }
    if (auto* close = engine::MenuItemImage::create("gongyong/anniu6.png", "gongyong/anniu5.png", this,
                                                    &CNNoMoreLivesDlg::OnClose)) {
        // Anchoring at the top right corner lets the position below pin that corner, whatever the
        // image's size.
        close->setAnchorPoint(engine::Vec2(1, 1));
        close->setPosition(b.width - 3, b.height);
        menu->addChild(close);
    }
    // The timer first fires after a second, so this call fills the time and picks the right form
    // at once.
    countdown(0);
    schedule(&CNNoMoreLivesDlg::countdown, 1.0f);
    return true;
}

// Switches to the wording for a player who still has lives and hides the time. It runs on each
// tick, so a life that arrives while the dialog is open changes the form as well. Positions are
// computed from the background and not from the label's current place, so repeated calls don't
// make the text drift.
void CNNoMoreLivesDlg::applyLivesForm() {
    if (BKDataGame::shareGame()->lives == 0) return;
    const engine::Size& b = background_->getContentSize();
    nextLifeLabel_->setVisible(false);
    infoLabel_->setPosition(b.width / 2 - 10, b.height / 2 - 10);
    titleLabel_->setString(dashed("GET MORE LIVES"));
}

void CNNoMoreLivesDlg::countdown(float) {
    std::string time = BKDataShare::formatlastTime(BKDataShare::shareData()->getLastTimeOfLifeCountdown());
    nextLifeLabel_->setString(text("Next Life") + "  " + time);
    applyLivesForm();
}

// The sender is unused, which lets dialogWillCloseWithButton pass nullptr to retry.
void CNNoMoreLivesDlg::OnConnect(engine::Ref*) {
    CNPlayButtonSound();
    if (wechatMode_) {
        std::string title = text("Vexmoor");
        std::string description = text("Vexmoor is awesome, do you want to try it now?");
        std::string link = VEXMOOR_STORE_URL;
        MXWeixin::shareAppLink(this, &title, &description, &link, MXWXSceneTimeline, nullptr);
        return;
    }
    // Both an open session and a bound account are required; if either is missing, the login runs
    // first and facebookConnectDidFinish continues with the request.
    if (MXFacebook::isSessionOpen() && CNFacebookConnect::isBound()) {
        openRequestDialog();
        return;
    }
    BRUtility::showActivity(true, text("Please wait a moment..."), true);
    // An earlier login attempt may still report back. Detaching it first keeps its late result
    // from opening a second request or error.
    if (connect_) connect_->setListener(nullptr);
    connect_ = engine::RefPtr<CNFacebookConnect>::adopt(new CNFacebookConnect(this));
    connect_->start();
}

void CNNoMoreLivesDlg::openRequestDialog() {
    MXFacebook::sendRequest("", "", "", text("I'm out of lives, could you please send me one?"), "", this);
}

// Resumes what OnConnect put off. The waiting indicator goes first, and the login is announced
// before the request dialog opens.
void CNNoMoreLivesDlg::facebookConnectDidFinish() {
    BRUtility::hideActivity();
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::FACEBOOK_LOGGED_IN);
    BKDataShare::shareData()->StartLifeSchedule();
    openRequestDialog();
}

void CNNoMoreLivesDlg::facebookConnectDidFail() {
    showError("Error occurs while facebook's authorization, please retry.");
}

void CNNoMoreLivesDlg::fbSendRequstDidFinish(const std::string& recipients) {
    // recipients is captured by value because the callback's reference may be gone by the time the
    // relay runs this.
    relay_.post([recipients](CNNoMoreLivesDlg* dialog) {
        dialog->recipients_ = recipients;
        // "[]" is an empty list of friends: it is recorded, but there is nobody to ask, so the
        // server isn't called and no indicator appears.
        if (recipients == "[]") return;
        BRUtility::showActivity(true, text("Please wait a moment..."), true);
        dialog->askRecord_.fillData();
        // Set after fillData so that nothing fillData writes can replace the recipients.
        dialog->askRecord_.fuids = recipients;
        if (!dialog->lifeInterface_) dialog->lifeInterface_ = BKInterfaceLife::create();
        dialog->lifeInterface_->setDelegate(dialog);
        dialog->lifeInterface_->askLife(dialog->askRecord_);
    });
}

void CNNoMoreLivesDlg::fbSendRequstDidFailed(const std::string&) {
    relay_.post([](CNNoMoreLivesDlg* dialog) { dialog->showError("Send request failed, please retry."); });
}

void CNNoMoreLivesDlg::askLifeDidFinish(const BKDataRcv& result, BKNetInterface*) {
    // Status 1 is the only success; any other value leads to the error dialog and its retry.
    if (result.status != 1) {
        showError("Send request failed, please retry.");
        return;
    }
    scheduleOnce(
        [this](float) {
            BRUtility::hideActivity();
            CNDlgLayer* sent =
                CNDlgLayer::create(text("Tips"), text("Request has been sent"), CNDlgButtonOK, this, true);
            // Kept only for comparison when a dialog closes, as that is how the closing of this
            // notice is recognised.
            sentDialog_ = sent;
            SHUI::SHDialogQueue::shareQueue()->insertDialog(sent, 0);
        },
        0, "CNNoMoreLivesDlg::sent");
}

void CNNoMoreLivesDlg::shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) {
    // Cancelling is the player's own choice, so it produces no message and leaves the stored
    // result alone.
    if (code == MXWXErrCodeUserCancel) return;
    relay_.post([code, message](CNNoMoreLivesDlg* dialog) {
        dialog->shareResult_ = code;
        if (code != MXWXSuccess)
            dialog->shareMessage_ = message.empty() ? text("Send request failed, please retry.") : message;
        dialog->scheduleOnce(
            [dialog](float) {
                // The result is read from the fields when this runs, not captured, so it shows the
                // latest one stored.
                if (dialog->shareResult_ == MXWXSuccess) {
                    BKDataGame* game = BKDataGame::shareGame();
                    // Lives are added only below the full count. A player who is already full gets
                    // a plain confirmation instead.
                    if (game->lives < BKDefaults::fullLives) {
                        BKDataShare::shareData()->lifeIncrease(BKDefaults::weixinPlusLives);
                        char got[128];
                        std::snprintf(got, sizeof got, text("You have got %u lives").c_str(),
                                      BKDefaults::weixinPlusLives);
                        BRUtility::alert(text("Tips"), got, CNDlgButtonOK, nullptr, 0, true);
                    } else {
                        BRUtility::alert(text("Tips"), text("Request has been sent"), CNDlgButtonOK, nullptr,
                                         0, true);
                    }
                } else {
                    BRUtility::alert(text("Tips"), dialog->shareMessage_, CNDlgButtonOK, nullptr, 0, true);
                }
            },
            0, "CNNoMoreLivesDlg::share");
    });
}

void CNNoMoreLivesDlg::showError(const char* key) {
    // An error can follow a login or a server call that left the waiting indicator up, so it is
    // taken down before the dialog is queued.
    BRUtility::hideActivity();
    CNDlgLayer* error = CNDlgLayer::create(text("Tips"), text(key), CNDlgButtonOKCancel, this, true);
    errorDialog_ = error;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(error, 0);
}

void CNNoMoreLivesDlg::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    if (dialog == errorDialog_ && button == CNDlgButtonOK) {
        // Cleared before the retry: a failure reported during OnConnect stores a new pointer here,
        // which clearing afterwards would wipe out.
        errorDialog_ = nullptr;
        OnConnect(nullptr);
        return;
    }
    // Any button counts here, unlike the error dialog, where only OK has an effect.
    if (dialog == sentDialog_) {
        sentDialog_ = nullptr;
        // The request went out: the lives dialog has done its job.
        close();
    }
}

void CNNoMoreLivesDlg::OnClose(engine::Ref*) {
    CNPlayButtonSound();
    close();
}
