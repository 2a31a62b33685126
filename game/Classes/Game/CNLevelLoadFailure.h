// What happens instead of play when a level file could not be read: the life spent on starting the
// level comes back, the player is told, and OK leaves the level for the stage list. Nothing about
// the level is stored, so a file that is missing or broken never counts as won.
#pragma once

#include "dialogs/CNDlgDelegate.h"

class CNLevelLoadFailure : public CNDlgDelegate {
public:
    static CNLevelLoadFailure* shareFailure();

    // Gives the life back and shows the dialog over the level.
    void report();
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

private:
    CNLevelLoadFailure() = default;
};
