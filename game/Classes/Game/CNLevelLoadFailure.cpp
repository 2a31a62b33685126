#include "CNLevelLoadFailure.h"

#include "CNBackToLobbyFromRank.h"
#include "DataObjects/BKDataShare.h"
#include "dialogs/CNDlgLayer.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

CNLevelLoadFailure* CNLevelLoadFailure::shareFailure() {
    // Lives for the whole process, as the dialogs may call it at any time.
    static CNLevelLoadFailure* failure = new CNLevelLoadFailure();
    return failure;
}

void CNLevelLoadFailure::report() {
    BKDataShare::shareData()->lifeIncrease(1);
    SHLanguages* texts = SHLanguages::curLanguages();
    CNDlgLayer* dialog = CNDlgLayer::create(texts->valueForString("Tips"),
                                            texts->valueForString("This level could not be loaded"),
                                            CNDlgButtonOK, this, false);
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
}

void CNLevelLoadFailure::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    (void)dialog;
    (void)button;
    // The level scene lies over the lobby, whose stage list is still open.
    CNBackToLobbyFromRank::shareBackToLobby()->RankBack();
}
