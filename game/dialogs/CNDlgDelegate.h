// Receives the button a message dialog was closed with, just before it closes.
#pragma once

namespace SHUI {
class SHDialogBase;
}

// 1 = OK only, 2 = Cancel only, 3 = OK and Cancel. Delegates receive 1 for OK, 2 for Cancel or close.
enum CNDlgButton { CNDlgButtonOK = 1, CNDlgButtonCancel = 2, CNDlgButtonOKCancel = 3 };

class CNDlgDelegate {
public:
    virtual ~CNDlgDelegate() = default;
    virtual void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
        (void)dialog;
        (void)button;
    }
};
