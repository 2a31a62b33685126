// One friend row of the lives exchange: picture, text, a heart with "x1" and a check box.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableViewCell.h"
#include "ui/SHSpriteWeb.h"

// Holds plain pointers to its children, which init fills. The owner of a table can reuse one cell
// for different rows, so text, picture and check mark have to be set again for each row shown.
class CNLiveCell : public engine::TableViewCell {
public:
    static CNLiveCell* create();
    bool init() override;
    void setContentSize(const engine::Size& size) override;

    // Needs a cell whose init has succeeded, since the label is used without a null test.
    void setText(const std::string& text) { textLabel_->setString(text); }
    void setChecked(bool checked) {
        if (checkMark_) checkMark_->setVisible(checked);
    }
    // The mark's visibility is the only checked state kept here; without a mark the answer is
    // false.
    bool isChecked() const { return checkMark_ && checkMark_->isVisible(); }
    engine::Label* getTextLabel() const { return textLabel_; }
    SHUI::SHSpriteWeb* getAvatar() const { return avatar_; }

private:
    void layout();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* avatarFrame_ = nullptr;
    SHUI::SHSpriteWeb* avatar_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::Sprite* heart_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    engine::Sprite* checkBox_ = nullptr;
    engine::Sprite* checkMark_ = nullptr;
};
