// One row of a level's friend ranking: rank, picture, name and score.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableViewCell.h"
#include "ui/SHSpriteWeb.h"

// A reusable row view. The getters hand out the children themselves, so a caller changes them
// directly and must refill each one when the cell is reused for another row.
class CNRankCell : public engine::TableViewCell {
public:
    static CNRankCell* create();
    bool init() override;
    void setContentSize(const engine::Size& size) override;

    void setBackgroundImage(const std::string& file);
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getRankLabel() const { return rankLabel_; }
    SHUI::SHSpriteWeb* getAvatar() const { return avatar_; }

private:
    void layout();

    // Pointers stay null until init has run, and the sprites may remain null afterwards, hence the
    // tests in layout.
    engine::Sprite* background_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* rankLabel_ = nullptr;
    engine::Sprite* scoreIcon_ = nullptr;
    SHUI::SHSpriteWeb* avatar_ = nullptr;
};
