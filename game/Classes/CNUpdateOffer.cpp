/*
 * Turns a login result into an update dialog and acts on the player's answer. offer() keeps the
 * result's version block and shows a forced or an optional dialog. Both report to
 * dialogWillCloseWithButton(), which either shows the forced dialog again or runs letIn_.
 * watchLogin() feeds the same path from the next login notification.
 */
#include "CNUpdateOffer.h"

#include "BKDataRcvLogin.h"
#include "CNNotificationNames.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXApplication.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

CNUpdateOffer* CNUpdateOffer::create(std::function<void()> letIn) {
    return engine::createAutoreleased<CNUpdateOffer>([&](CNUpdateOffer& o) {
        o.letIn_ = std::move(letIn);
        return true;
    });
}

CNUpdateOffer::~CNUpdateOffer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// False means no dialog was shown and letIn_ will not run, so a caller waiting on it must go on by
// itself. needUp comes first: with needUp false and forceUp true, nothing is shown.
bool CNUpdateOffer::offer(engine::Ref* loginResult) {
    auto* login = dynamic_cast<BKDataRcvLogin*>(loginResult);
    if (!login) return false;
    version_ = login->version;
    if (login->status != 1 || !version_.needUp) return false;
    if (version_.forceUp) {
        showForced();
    } else {
        showOptional();
    }
    return true;
}

void CNUpdateOffer::watchLogin() {
    engine::NotificationCenter::getInstance()->addObserver(this, &CNUpdateOffer::loginAnswered,
                                                           CNNotificationNames::LOGGED_IN);
}

void CNUpdateOffer::loginAnswered(engine::Ref* object) {
    // Unregistering before offering makes the watch one-shot, so a second login result brings no
    // second dialog.
    engine::NotificationCenter::getInstance()->removeObserver(this, CNNotificationNames::LOGGED_IN);
    offer(object);
}

void CNUpdateOffer::showForced() {
    SHLanguages* languages = SHLanguages::curLanguages();
    CNDlgLayer* dialog = CNDlgLayer::create(
        languages->valueForString("Update"),
        languages->valueForString("The new version is released, please update!"), CNDlgButtonOK, this, true);
    // Remembered so that a forced dialog closed without OK can be told from a declined optional
    // one.
    forcedDialog_ = dialog;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
}

void CNUpdateOffer::showOptional() {
    SHLanguages* languages = SHLanguages::curLanguages();
    BRUtility::alert(languages->valueForString("Update"),
                     languages->valueForString("The new version is released, please update!"),
                     CNDlgButtonOKCancel, this, 0, true);
}

void CNUpdateOffer::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    const bool forced = dialog != nullptr && dialog == forcedDialog_;
    if (button == CNDlgButtonOK) {
        MXApplication::openURL(version_.downloadUrl, false);
        if (version_.forceUp) {
            showForced();
            return;
        }
    } else if (forced) {
        MXApplication::openURL(version_.downloadUrl, false);
        showForced();
        return;
    }
    // Kept alive by the caller: the call may release the last reference to this offer.
    engine::RefPtr<CNUpdateOffer> self(this);
    // Either answer to the optional dialog ends here; the forced paths have returned above.
    if (letIn_) letIn_();
}
