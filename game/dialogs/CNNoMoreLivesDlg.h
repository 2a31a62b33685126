// Shown when the player has no life left, and from the lobby's lives button: the time to the next
// life and one way to get lives — a WeChat Moments share on a Chinese device with WeChat,
// otherwise a Facebook request asking friends for a life.
#pragma once

#include <string>

#include "BKDataSendAskLife.h"
#include "dialogs/CNDlgDelegate.h"
#include "dialogs/CNFacebookConnect.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "net/BKInterfaceLife.h"
#include "net/BKInterfaceLifeDelegate.h"
#include "platform/MXFacebookDelegate.h"
#include "platform/MXWeixinDelegate.h"
#include "ui/SHDialogBase.h"
#include "ui/SHMainLoopRelay.h"

class CNNoMoreLivesDlg : public SHUI::SHDialogBase,
                         public MXFacebookDelegate,
                         public MXWeixinDelegate,
                         public CNDlgDelegate,
                         public BKInterfaceLifeDelegate,
                         public CNFacebookConnectListener {
public:
    static CNNoMoreLivesDlg* create();
    ~CNNoMoreLivesDlg() override;
    bool init() override;

    void OnConnect(engine::Ref* sender);
    void OnClose(engine::Ref* sender);
    void countdown(float dt);

    // Facebook request dialog and WeChat share: platform threads.
    void fbSendRequstDidFinish(const std::string& recipients) override;
    void fbSendRequstDidFailed(const std::string& error) override;
    void shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) override;
    // Main loop.
    void askLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    void facebookConnectDidFinish() override;
    void facebookConnectDidFail() override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

    bool isWechatMode() const { return wechatMode_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getNextLifeLabel() const { return nextLifeLabel_; }
    const std::string& getRecipients() const { return recipients_; }

private:
    void applyLivesForm();
    void openRequestDialog();
    void showError(const char* text);

    bool wechatMode_ = false;
    engine::Sprite* background_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* infoLabel_ = nullptr;
    engine::Label* nextLifeLabel_ = nullptr;
    engine::RefPtr<BKInterfaceLife> lifeInterface_;
    engine::RefPtr<CNFacebookConnect> connect_;
    BKDataSendAskLife askRecord_;
    int shareResult_ = 0;
    std::string shareMessage_;
    std::string recipients_;
    SHUI::SHDialogBase* sentDialog_ = nullptr;
    SHUI::SHDialogBase* errorDialog_ = nullptr;
    SHMainLoopRelay<CNNoMoreLivesDlg> relay_{this};
};
