// The desktop's exit confirmation: the game's own message dialog asking whether to leave; OK ends
// the run (through the handler the shell gave). One at a time: asking again while it is open does
// nothing.
#pragma once

#include <functional>
#include <utility>

#include "dialogs/CNDlgDelegate.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/core/RefPtr.h"

class MXDesktopExitDialog : public CNDlgDelegate {
public:
    ~MXDesktopExitDialog() override;

    // Called on OK; the shell ends its run there.
    void setLeaveHandler(std::function<void()> leave) { leave_ = std::move(leave); }

    // Main thread. False when the dialog could not be made (it is already open, or its pictures
    // are missing).
    bool show();
    bool isOpen() const { return dialog_.get() != nullptr; }
    CNDlgLayer* dialog() const { return dialog_.get(); }

    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

private:
    engine::RefPtr<CNDlgLayer> dialog_;
    std::function<void()> leave_;
};
