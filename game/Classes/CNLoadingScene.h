// The first scene of every run: a blinking loading picture while the game logs in, the optional
// or forced update dialogs when the server asks for them, then the sound effects are preloaded and
// the lobby takes over.
#pragma once

#include "BKDataAppVersion.h"
#include "dialogs/CNDlgDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Scene;
}

class CNLoadingScene : public engine::Layer, public CNDlgDelegate {
public:
    static constexpr const char* kLoggedIn = "NOTIFICATION_LOGGED_IN";

    static engine::Scene* scene();
    static CNLoadingScene* create();
    ~CNLoadingScene() override;
    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;
    void didReceiveLoggedInNotification(engine::Ref* object);

    // The 28 effects, in preload order.
    static const char* const kEffects[28];
    static void preloadEffects();

    engine::Sprite* getLoadingSprite() const { return loading_; }

private:
    void showForcedUpdate();
    void showOptionalUpdate();
    void enterLobby();

    engine::Sprite* loading_ = nullptr;
    SHUI::SHDialogBase* forcedDialog_ = nullptr;
    BKDataAppVersion version_;
    bool leaving_ = false;
};
