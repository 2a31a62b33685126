// The lives exchange, opened from the lobby's message button: accept the lives friends gave, or
// give a life to each friend who asked, choosing the friends on a list.
#pragma once

#include "BKDataSendAskLife.h"
#include "dialogs/CNDlgDelegate.h"
#include "dialogs/CNLiveTableLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "net/BKInterfaceLife.h"
#include "net/BKInterfaceLifeDelegate.h"
#include "ui/SHDialogBase.h"

// The dialog listens on two sides: as CNDlgDelegate it hears the buttons of the result dialogs it
// opens, and as BKInterfaceLifeDelegate it hears how the request ended.
class CNALivesDlg : public SHUI::SHDialogBase, public CNDlgDelegate, public BKInterfaceLifeDelegate {
public:
    static CNALivesDlg* create();
    ~CNALivesDlg() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void AllSelect(engine::Ref* sender);
    void Selected(engine::Ref* object);
    void Send(engine::Ref* sender);
    void OnClose(engine::Ref* sender);

    void confirmLifeDidFinish(const BKDataRcvLifeConfirms& result, BKNetInterface* interface) override;
    void sendLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

    CNLiveTableLayer* getFriendTable() const { return friendTable_; }
    engine::MenuItemImage* getSendButton() const { return sendButton_; }
    const BKDataSendAskLife& getAskRecord() const { return askRecord_; }

private:
    // Common end of both requests: status 1 is success, any other value an error.
    void exchangeFinished(uint32_t status);
    void showSuccess(float dt);
    void showError(float dt);

    // These scene pointers do not own their nodes. After a successful init() friendTable_ is set,
    // while a picture or button that could not be made stays null.
    engine::Sprite* titlePicture_ = nullptr;
    CNLiveTableLayer* friendTable_ = nullptr;
    engine::Label* allLabel_ = nullptr;
    engine::Label* sendLabel_ = nullptr;
    engine::MenuItemImage* sendButton_ = nullptr;
    bool allSelected_ = false;
    bool acceptMode_ = false;
    BKDataSendAskLife askRecord_;
    // Owned here and null until the first Send().
    engine::RefPtr<BKInterfaceLife> lifeInterface_;
    // Carries the accepted number from confirmLifeDidFinish() to showSuccess().
    uint32_t acceptedCount_ = 0;
    // Both are compared by address only and never dereferenced.
    SHUI::SHDialogBase* errorDialog_ = nullptr;
    SHUI::SHDialogBase* successDialog_ = nullptr;
};
