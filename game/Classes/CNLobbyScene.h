// The main menu, at the bottom of the scene stack for the whole run: lives with the refill
// countdown, the stage pages, and the shop, Facebook and settings buttons. Every other menu screen
// is a dialog over it; levels are pushed over it and popped back.
#pragma once

#include "CNUpdateOffer.h"
#include "dialogs/CNDlgDelegate.h"
#include "dialogs/CNFacebookConnect.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "ui/SHBadgeNumber.h"
#include "ui/SHIndicator.h"
#include "ui/SHScrollPage.h"

namespace engine {
class Scene;
}

// Wires four roles into one object: the layer itself, the page view's delegate, the listener of a
// Facebook connection and the delegate of the dialogs it opens. The overrides below are the entry
// points of those roles, so their signatures are fixed by the base classes.
class CNLobbyScene : public engine::Layer,
                     public SHIndicatorDelegate,
                     public CNFacebookConnectListener,
                     public CNDlgDelegate {
public:
    // Taken from CNFacebookConnect rather than spelled again, so both classes use one and the same
    // key.
    static constexpr const char* kFriendListKey = CNFacebookConnect::kFriendListKey;
    // Keep the letters exactly as they stand: a changed letter makes a different key, and a value
    // stored under this one would no longer be found.
    static constexpr const char* kSceneRefreshKey = "SANDBOX_UNLCOK_SCENE_REFRESH";
    // Sizes stageButtons_, so its valid indexes run from 0 to 3.
    static constexpr int kStages = 4;

    // A scene holding a new lobby; the argument is always 0.
    static engine::Scene* scene(int unused);
    static CNLobbyScene* create();
    ~CNLobbyScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void clickLife(engine::Ref* sender);
    void clickShop(engine::Ref* sender);
    void clickFaceBook(engine::Ref* sender);
    void clickSetting(engine::Ref* sender);
    void clickStage(engine::Ref* sender);
    void clickLeft(engine::Ref* sender);
    void clickRight(engine::Ref* sender);
    // Called with the page being shown, through the same delegate interface that
    // CNSelectStageLayer implements for its own pages.
    void gotoPage(int page) override;

    void updateLifeCountDown(float dt);
    void refreshUI(engine::Ref* object);
    void unlockSceneRefresh();
    void faceBookLoginRefresh(engine::Ref* object);
    void ShowASLife(engine::Ref* object);
    void UnShowASLife(engine::Ref* object);
    void ShowLight(float dt);
    void ErrorDlg(float dt);

    void facebookConnectDidFinish() override;
    void facebookConnectDidFail() override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

    // An update offer still waiting for the login's answer; kept while the lobby lives.
    void setLateUpdateOffer(CNUpdateOffer* offer) { lateUpdateOffer_ = offer; }
    // Hands out a borrowed pointer, null while no offer is held; the lobby's own reference is what
    // keeps the offer alive.
    CNUpdateOffer* getLateUpdateOffer() const { return lateUpdateOffer_.get(); }

    // The running connection chain, if any.
    CNFacebookConnect* getFacebookConnect() const { return connect_.get(); }

    // The getters hand out the lobby's plain pointers and pass no ownership. A result is null
    // until its control has been made, so check it before use.
    SHScrollPage* getPageView() const { return pageView_; }
    SHIndicator* getIndicator() const { return indicator_; }
    engine::Label* getLivesLabel() const { return livesLabel_; }
    engine::Label* getCountdownLabel() const { return countdownLabel_; }
    engine::MenuItemImage* getLeftArrow() const { return leftArrow_; }
    engine::MenuItemImage* getRightArrow() const { return rightArrow_; }
    engine::MenuItemImage* getFacebookButton() const { return facebookButton_; }
    engine::MenuItemImage* getLifeButton() const { return lifeButton_; }
    engine::MenuItemImage* getShopButton() const { return shopButton_; }
    engine::MenuItemImage* getSettingButton() const { return settingButton_; }
    engine::Sprite* getFacebookIcon() const { return facebookIcon_; }
    engine::Label* getFacebookLabel() const { return facebookLabel_; }
    engine::Sprite* getMessageLight() const { return light_; }
    engine::MenuItemImage* getStageButton(int stage) const;
    SHBadgeNumber* getBadge() const { return badge_; }

private:
    void buildTopBar();
    void buildStagePages();
    void showConnectedForm();
    void startFacebookLogin();

    engine::Size window_;
    // The plain pointers from here to stageButtons_ hold no reference, so each is good only while
    // its node lives in the scene tree. Code that removes a node early must also null its pointer
    // here.
    SHScrollPage* pageView_ = nullptr;
    SHIndicator* indicator_ = nullptr;
    engine::Menu* arrowMenu_ = nullptr;
    engine::MenuItemImage* leftArrow_ = nullptr;
    engine::MenuItemImage* rightArrow_ = nullptr;
    engine::MenuItemImage* lifeButton_ = nullptr;
    engine::MenuItemImage* facebookButton_ = nullptr;
    engine::MenuItemImage* shopButton_ = nullptr;
    engine::MenuItemImage* settingButton_ = nullptr;
    engine::Sprite* facebookIcon_ = nullptr;
    engine::Label* facebookLabel_ = nullptr;
    engine::Label* countdownLabel_ = nullptr;
    engine::Label* livesLabel_ = nullptr;
    engine::Sprite* stagePanel_ = nullptr;
    SHBadgeNumber* badge_ = nullptr;
    engine::Sprite* light_ = nullptr;
    // The empty braces set all four slots to null, so a stage without a button reads as null and
    // not as garbage.
    engine::MenuItemImage* stageButtons_[kStages] = {};
    // Unlike the controls above, the chain is no child node, so this counted reference is what the
    // lobby uses to keep it alive while it runs.
    engine::RefPtr<CNFacebookConnect> connect_;
    engine::RefPtr<CNUpdateOffer> lateUpdateOffer_;
};
