// The update the server asks for at login: an optional one the player may decline, or a forced
// one whose dialog comes back after every answer. It serves the loading scene, which lets the
// player in once the offer is settled, and the lobby, over which an answer that came after the
// loading scene stopped waiting is shown.
#pragma once

#include <functional>

#include "BKDataAppVersion.h"
#include "dialogs/CNDlgDelegate.h"
#include "engine/core/Ref.h"

class CNUpdateOffer : public engine::Ref, public CNDlgDelegate {
public:
    // `letIn` runs when the player may go on (the optional update was answered); may be empty.
    static CNUpdateOffer* create(std::function<void()> letIn);
    ~CNUpdateOffer() override;

    // Shows the dialog a successful login result asks for; false when it asks for none (or the
    // object is no login result).
    bool offer(engine::Ref* loginResult);
    // Offers on the next login result posted, once.
    void watchLogin();
    void setLetIn(std::function<void()> letIn) { letIn_ = std::move(letIn); }
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

    const BKDataAppVersion& getVersion() const { return version_; }

private:
    void loginAnswered(engine::Ref* object);
    void showForced();
    void showOptional();

    std::function<void()> letIn_;
    SHUI::SHDialogBase* forcedDialog_ = nullptr;  // in the dialog queue, not owned
    BKDataAppVersion version_;
};
