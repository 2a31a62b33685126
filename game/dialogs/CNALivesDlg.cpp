/*
 * Runs one exchange of lives from the choice of friends to the result message. init() picks accept
 * or send mode, which then decides the captions, the request and the texts. Send() passes the
 * chosen ids to the life interface; its answer arrives in confirmLifeDidFinish() or
 * sendLifeDidFinish(), and both lead to exchangeFinished(), which schedules the success or the
 * error dialog. OK in the error dialog sends again, and OK in the success dialog closes this one.
 */
#include "dialogs/CNALivesDlg.h"

#include <cstdio>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKDefaults.h"
#include "CJsonSerializer.h"
#include "CNCommon.h"
#include "CNNotificationNames.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

std::string text(const char* key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

engine::Label* blackLabel(const std::string& value) {
    engine::Label* label =
        engine::Label::create(value, "Helvetica-Bold", 15, engine::Size(200, 50),
                              engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    label->setColor(engine::Color3B(0, 0, 0));
    return label;
}

}  // namespace

CNALivesDlg* CNALivesDlg::create() {
    return engine::createAutoreleased<CNALivesDlg>([](CNALivesDlg& d) { return d.init(); });
}

CNALivesDlg::~CNALivesDlg() {
    // The interface is reference counted and may outlive this dialog, so its pointer back is
    // cleared before a late answer can reach a destroyed object.
    if (lifeInterface_) lifeInterface_->setDelegate(nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool CNALivesDlg::init() {
    if (!SHUI::SHDialogBase::init()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("message/accept.png");
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2 + 20);
    addChild(background);
    const engine::Size& b = background->getContentSize();

    // Read once and kept, so that title, request and result message agree even if the shared list
    // changes while the dialog is open.
    acceptMode_ = !BKDataShare::shareData()->getLifeReceives().friends.empty();
    SHLanguages* languages = SHLanguages::curLanguages();
    titlePicture_ = engine::Sprite::create(
        languages->valueForFile(acceptMode_ ? "message/accept lives.png" : "message/send lives.png"));
    if (titlePicture_) {
        titlePicture_->setPosition(b.width / 2, b.height / 2 + 62);
        background->addChild(titlePicture_, 1);
    }

    engine::Menu* menu = engine::Menu::create();
    // With the menu at the background's origin, its items can be placed in the background's own
    // coordinates, as offsets from b.
    menu->setPosition(0, 0);
    background->addChild(menu, 2);
    if (auto* all = engine::MenuItemImage::create("gongyong/anniu10.png", "gongyong/anniu11.png", this,
                                                  &CNALivesDlg::AllSelect)) {
        all->setPosition(b.width / 2 - 80, b.height / 2 - 115);
        menu->addChild(all);
        allLabel_ = blackLabel(text("all"));
        allLabel_->setPosition(all->getContentSize().width / 2, all->getContentSize().height / 2);
        all->addChild(allLabel_, 1);
    }
    sendButton_ = engine::MenuItemImage::create("gongyong/anniu112.png", "gongyong/anniu13.png",
                                                "gongyong/anniu113.png", this, &CNALivesDlg::Send);
    if (sendButton_) {
        sendButton_->setPosition(b.width / 2 + 67, b.height / 2 - 115);
        menu->addChild(sendButton_);
        // Starts empty; onEnter() writes the accept or send caption.
        sendLabel_ = blackLabel("");
        sendLabel_->setPosition(sendButton_->getContentSize().width / 2,
                                sendButton_->getContentSize().height / 2);
        sendButton_->addChild(sendLabel_, 1);
    }
    if (auto* close = engine::MenuItemImage::create("gongyong/anniu6.png", "gongyong/anniu5.png", this,
                                                    &CNALivesDlg::OnClose)) {
        close->setAnchorPoint(engine::Vec2(1, 1));
        close->setPosition(b.width - 5, b.height - 2);
        menu->addChild(close);
    }
    friendTable_ = CNLiveTableLayer::create();
    if (!friendTable_) return false;
    background->addChild(friendTable_, 1);
    // Called directly to give the send button its first state, before any notification arrives.
    // The table must exist by now, because Selected() reads its count without a null check.
    Selected(nullptr);
    return true;
}

void CNALivesDlg::onEnter() {
    SHUI::SHDialogBase::onEnter();
    // Observed only while the dialog is in the scene; onExit() removes exactly this observer.
    engine::NotificationCenter::getInstance()->addObserver(this, &CNALivesDlg::Selected,
                                                           CNNotificationNames::LIFE_SELECTED);
    if (sendLabel_) sendLabel_->setString(text(acceptMode_ ? "accept" : "send"));
}

void CNALivesDlg::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, CNNotificationNames::LIFE_SELECTED);
    SHUI::SHDialogBase::onExit();
}

void CNALivesDlg::AllSelect(engine::Ref*) {
    CNPlayButtonSound();
    friendTable_->selectAll();
    allSelected_ = true;
    if (sendButton_) sendButton_->setEnabled(true);
}

void CNALivesDlg::Selected(engine::Ref*) {
    // The count is asked from the table each time rather than tracked here, so the button follows
    // the table's real selection.
    if (sendButton_) sendButton_->setEnabled(friendTable_->getSelectedCount() > 0);
    if (allLabel_) allLabel_->setString(text("all"));
}

void CNALivesDlg::Send(engine::Ref*) {
    CNPlayButtonSound();
    // The ids are read afresh on every call. The error dialog's OK also comes through here, with a
    // null sender, so a retry sends what is selected at that moment.
    std::vector<uint32_t> ids = friendTable_->selectedUserIds();
    BRUtility::showActivity(true, text("Please wait a moment..."), true);
    // Made on the first send and reused for retries.
    if (!lifeInterface_) lifeInterface_ = BKInterfaceLife::create();
    lifeInterface_->setDelegate(this);
    askRecord_.fillData();
    Json::FastWriter writer;
    // The ids are written as JSON text into one field, after fillData() has run, so the selection
    // is the last thing set before the request.
    askRecord_.fuids = writer.write(CJsonSerializer::serialize(ids));
    if (acceptMode_) {
        lifeInterface_->confirmLife(askRecord_);
    } else {
        lifeInterface_->sendLife(askRecord_);
    }
}

void CNALivesDlg::confirmLifeDidFinish(const BKDataRcvLifeConfirms& result, BKNetInterface*) {
    // The count is stored because showSuccess() runs later from the scheduler and has no access to
    // the result. A status other than 1 leaves it untouched.
    if (result.status == 1) acceptedCount_ = result.success;
    exchangeFinished(result.status);
}

void CNALivesDlg::sendLifeDidFinish(const BKDataRcv& result, BKNetInterface*) {
    exchangeFinished(result.status);
}

void CNALivesDlg::exchangeFinished(uint32_t status) {
    if (status != 1) {
        // The dialog is opened from the scheduler, not from inside the network callback.
        scheduleOnce(&CNALivesDlg::showError, 0);
        return;
    }
    // Cleared only after a success; a failed exchange keeps the messages for another try.
    BKDataShare::shareData()->clearLifeMessages();
    scheduleOnce(&CNALivesDlg::showSuccess, 0);
}

void CNALivesDlg::showSuccess(float) {
    BKDataShare* share = BKDataShare::shareData();
    share->StartLifeSchedule();
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->postNotification(CNNotificationNames::LIFE_END);
    center->postNotification(CNNotificationNames::REFRESH);
    std::string message;
    if (acceptMode_) {
        uint32_t lives = BKDataGame::shareGame()->lives;
        uint32_t accepted = acceptedCount_;
        // Accepted lives fill up to the full count, never beyond it.
        uint32_t granted = 0;
        // Suppose the full count is 5: with 3 lives, accepting 1 grants 1, and accepting 4 grants
        // only 2. A player already at 5 or above who accepts some gets 0, which selects the "Lives
        // are full" text below.
        if (lives + accepted <= BKDefaults::fullLives) {
            granted = accepted;
        } else if (lives < BKDefaults::fullLives) {
            granted = BKDefaults::fullLives - lives;
        }
        if (granted > 0) share->lifeIncrease(granted);
        // Reset so that the same lives cannot be counted again after a later exchange.
        acceptedCount_ = 0;
        // The message tells what the player really got.
        if (granted == 0) {
            message = text("Lives are full");
        } else {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, text("You have got %u lives").c_str(), granted);
            message = buffer;
        }
    } else {
        message = text("Lives have been sent");
    }
    CNDlgLayer* success = CNDlgLayer::create(text("Tips"), message, CNDlgButtonOK, this, true);
    // Remembered only to recognise the dialog by address when its button is reported.
    successDialog_ = success;
    BRUtility::hideActivity();
    SHUI::SHDialogQueue::shareQueue()->insertDialog(success, 0);
}

void CNALivesDlg::showError(float) {
    BRUtility::hideActivity();
    CNDlgLayer* error =
        CNDlgLayer::create(text("Tips"), text(acceptMode_ ? "Get life failed" : "Send lives failed"),
                           CNDlgButtonOKCancel, this, true);
    errorDialog_ = error;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(error, 0);
}

void CNALivesDlg::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    // Cancel and the corner close button both report CNDlgButtonCancel, so neither triggers a step
    // here.
    if (button != CNDlgButtonOK) return;
    if (dialog == errorDialog_) {
        // Forgotten before sending again, because the old dialog is about to close and another
        // failure will store a new one.
        errorDialog_ = nullptr;
        Send(nullptr);
    } else if (dialog == successDialog_) {
        successDialog_ = nullptr;
        close();
    }
}

void CNALivesDlg::OnClose(engine::Ref*) {
    CNPlayButtonSound();
    close();
}
