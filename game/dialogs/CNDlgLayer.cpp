/*
 * Builds a message dialog from a background, two labels and up to three menu items, and reports
 * the pressed one to a delegate. create() hands everything to initDialog(), which fails if the
 * base class or the background picture does. OK leads to clickOK(), while Cancel and the corner
 * button share clickCancel(). Both end in finish(), which tells the delegate, plays the sound and
 * closes, in that order.
 */
#include "dialogs/CNDlgLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "supports/SHLanguages.h"

namespace {

// A button picture with its caption centred on it.
engine::MenuItemImage* makeButton(const std::string& normal, const std::string& selected,
                                  const std::string& title, engine::MenuItem::Callback callback) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected, std::move(callback));
    // A missing item is passed on as null, so callers check before placing it.
    if (!item) return nullptr;
    if (!title.empty()) {
        engine::Label* label =
            engine::Label::create(title, "Helvetica-Bold", 16, engine::Size(80, 30),
                                  engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
        const engine::Size& size = item->getContentSize();
        // The label is a child of the item, so its centre comes from the item's own size, not from
        // the window.
        label->setPosition(size.width / 2, size.height / 2);
        item->addChild(label, 1);
    }
    return item;
}

}  // namespace

CNDlgLayer* CNDlgLayer::create(const std::string& title, const std::string& text, int buttons,
                               CNDlgDelegate* delegate, bool showClose, const std::string& okTitle,
                               const std::string& cancelTitle) {
    return engine::createAutoreleased<CNDlgLayer>([&](CNDlgLayer& d) {
        return d.initDialog(title, text, buttons, delegate, showClose, okTitle, cancelTitle);
    });
}

bool CNDlgLayer::initDialog(const std::string& title, const std::string& text, int buttons,
                            CNDlgDelegate* delegate, bool showClose, const std::string& okTitle,
                            const std::string& cancelTitle) {
    if (!SHUI::SHDialogBase::init()) return false;
    delegate_ = delegate;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float w = win.width, h = win.height;
    SHLanguages* languages = SHLanguages::curLanguages();

    background_ = engine::Sprite::create("gongyong/getmore.png");
    if (!background_) return false;
    background_->setPosition(w / 2, h / 2 + 20);
    addChild(background_);
    const engine::Size& bg = background_->getContentSize();

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The menu is a child of the dialog, not of the background, so its items use window
    // coordinates. The background's centre lies at h / 2 + 20, which puts buttons at h / 2 - 70
    // exactly 90 below it.
    addChild(menu, 1);
    std::string ok = okTitle.empty() ? languages->valueForString("OK") : okTitle;
    std::string cancel = cancelTitle.empty() ? languages->valueForString("Cancel") : cancelTitle;
    // This helper captures locals by reference and runs only inside initDialog(). The click
    // handler it stores captures just this, because it runs after those locals are gone.
    auto okButton = [&](float x) {
        auto* item = makeButton("gongyong/anniu10.png", "gongyong/anniu11.png", ok,
                                [this](engine::Ref* sender) { clickOK(sender); });
        if (item) {
            item->setPosition(x, h / 2 - 70);
            menu->addChild(item);
        }
        // Stored even when null, so the getter tells whether the button exists.
        okItem_ = item;
    };
    auto cancelButton = [&](float x) {
        auto* item = makeButton("gongyong/anniu112.png", "gongyong/anniu13.png", cancel,
                                [this](engine::Ref* sender) { clickCancel(sender); });
        if (item) {
            item->setPosition(x, h / 2 - 70);
            menu->addChild(item);
        }
        cancelItem_ = item;
    };
    // Any other value gives neither button. With both, OK stands on the right: in a window 320
    // wide, OK is at 210 and Cancel at 93.
    if (buttons == CNDlgButtonOK) {
        okButton(w / 2 - 10);
    } else if (buttons == CNDlgButtonCancel) {
        cancelButton(w / 2 - 10);
    } else if (buttons == CNDlgButtonOKCancel) {
        okButton(w / 2 + 50);
        cancelButton(w / 2 - 67);
    }
    if (showClose) {
        auto* close = engine::MenuItemImage::create("gongyong/anniu6.png", "gongyong/anniu5.png",
                                                    [this](engine::Ref* sender) { clickCancel(sender); });
        if (close) {
            close->setAnchorPoint(engine::Vec2(1, 1));
            // The anchor is the item's top right corner, so this puts that corner 5 left of the
            // background's right edge and 2 below its top, as the background itself is raised by
            // 20.
            close->setPosition(w / 2 + bg.width / 2 - 5, h / 2 + bg.height / 2 + 18);
            menu->addChild(close);
        }
    }

    titleLabel_ = engine::Label::create(title, "Helvetica-Bold", 19, engine::Size(190, 25),
                                        engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    // The labels are children of the background and so use its coordinates, unlike the buttons.
    titleLabel_->setPosition(bg.width / 2 - 10, bg.height - 60);
    background_->addChild(titleLabel_);
    textLabel_ = engine::Label::create(text, "Helvetica-Bold", 15, engine::Size(190, 70),
                                       engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    textLabel_->setPosition(bg.width / 2 - 10, bg.height / 2 - 10);
    background_->addChild(textLabel_);
    return true;
}

void CNDlgLayer::clickOK(engine::Ref*) {
    finish(CNDlgButtonOK);
}
void CNDlgLayer::clickCancel(engine::Ref*) {
    finish(CNDlgButtonCancel);
}

void CNDlgLayer::finish(CNDlgButton button) {
    // The delegate may drop the last other reference; stay alive until closed.
    engine::RefPtr<CNDlgLayer> keep(this);
    // The delegate is called while this dialog is still open, so it can compare the pointer with
    // the dialogs it remembers.
    if (delegate_) delegate_->dialogWillCloseWithButton(this, button);
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    close();
}
