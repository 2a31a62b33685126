// The game's message dialog: a title, a text, OK and/or Cancel and an optional close button. The
// delegate hears the button before the dialog closes.
#pragma once

#include <string>

#include "dialogs/CNDlgDelegate.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "ui/SHDialogBase.h"

class CNDlgLayer : public SHUI::SHDialogBase {
public:
    // Empty okTitle / cancelTitle mean the localised "OK" / "Cancel".
    static CNDlgLayer* create(const std::string& title, const std::string& text, int buttons,
                              CNDlgDelegate* delegate, bool showClose, const std::string& okTitle = "",
                              const std::string& cancelTitle = "");

    void clickOK(engine::Ref* sender);
    void clickCancel(engine::Ref* sender);

    CNDlgDelegate* getDelegate() const { return delegate_; }
    void setDelegate(CNDlgDelegate* delegate) { delegate_ = delegate; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Sprite* getBackground() const { return background_; }
    // The buttons the dialog was made with, or null.
    engine::MenuItem* getOKButton() const { return okItem_; }
    engine::MenuItem* getCancelButton() const { return cancelItem_; }

private:
    bool initDialog(const std::string& title, const std::string& text, int buttons, CNDlgDelegate* delegate,
                    bool showClose, const std::string& okTitle, const std::string& cancelTitle);
    void finish(CNDlgButton button);

    engine::Sprite* background_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    CNDlgDelegate* delegate_ = nullptr;
    engine::MenuItem* okItem_ = nullptr;      // child of the menu
    engine::MenuItem* cancelItem_ = nullptr;  // child of the menu
};
