/*
 * Runs one exit question at a time through the game's dialog queue. show() keeps a reference to
 * the dialog, and that reference doubles as the "open" flag until the close callback clears it.
 * The callback traces the answer and, on OK, calls the leave handler.
 */
#include "platform/desktop/MXDesktopExitDialog.h"

#include "engine/backend/EventTrace.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

MXDesktopExitDialog::~MXDesktopExitDialog() {
    // A dialog still on screen must not call back into a backend that is gone.
    if (dialog_) dialog_->setDelegate(nullptr);
}

bool MXDesktopExitDialog::show() {
    if (dialog_) return false;
    SHLanguages* languages = SHLanguages::curLanguages();
    CNDlgLayer* dialog = CNDlgLayer::create(languages->valueForString("Exit"),
                                            languages->valueForString("Do you want to exit the game?"),
                                            CNDlgButtonOKCancel, this, true);
    if (!dialog) return false;
    dialog_ = dialog;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
    return true;
}

void MXDesktopExitDialog::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    if (dialog != dialog_.get()) return;
    // Cleared before the handler runs, so isOpen() is already false there. The trace also comes
    // first, as the handler may end the run.
    dialog_.reset();
    const bool leave = button == CNDlgButtonOK;
    engine::EventTrace::emit("platform",
                             {{"method", engine::Value("exitConfirmed")},
                              {"arguments", engine::Value(engine::ValueVector{engine::Value(leave)})}});
    if (leave && leave_) leave_();
}
