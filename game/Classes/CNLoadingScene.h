// The first scene of every run: a blinking loading picture while the game logs in, the optional
// or forced update dialogs when the server asks for them, then the sound effects are preloaded and
// the lobby takes over. A server that does not answer within kLoginWait seconds does not hold the
// player here: the lobby comes, the login goes on behind it, and an update it asks for is offered
// over the lobby.
#pragma once

#include "CNUpdateOffer.h"
#include "dialogs/CNDlgDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Scene;
}

class CNLoadingScene : public engine::Layer, public CNDlgDelegate {
public:
    // Seconds on the engine's clock the scene waits for the login's answer.
    static constexpr float kLoginWait = 5.0f;

    static engine::Scene* scene();
    static CNLoadingScene* create();
    ~CNLoadingScene() override;
    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;
    void didReceiveLoggedInNotification(engine::Ref* object);
    // The login's answer is late: on to the lobby, which takes the offer over.
    void stopWaiting(float dt);

    // The 28 effects, in preload order.
    static const char* const kEffects[28];
    static void preloadEffects();

    engine::Sprite* getLoadingSprite() const { return loading_; }

private:
    // The lobby scene it replaces itself with, or null when it has left already.
    engine::Scene* enterLobby();

    engine::Sprite* loading_ = nullptr;
    engine::RefPtr<CNUpdateOffer> offer_;
    bool leaving_ = false;
};
