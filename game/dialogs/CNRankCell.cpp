/*
 * Builds a ranking row from a background, a picture, three labels and a score icon. init creates
 * the children and places them through layout, which runs again when the size changes. The cell
 * holds no ranking data: its user writes the texts through the label getters and swaps the
 * background to mark a row.
 */
#include "dialogs/CNRankCell.h"

#include "engine/core/RefPtr.h"
#include "engine/io/TextureCache.h"
#include "supports/SHLanguages.h"

CNRankCell* CNRankCell::create() {
    return engine::createAutoreleased<CNRankCell>([](CNRankCell& c) { return c.init(); });
}

bool CNRankCell::init() {
    if (!engine::TableViewCell::init()) return false;
    background_ = engine::Sprite::create("ranking/p_1.png");
    if (background_) addChild(background_, -1);
    nameLabel_ = engine::Label::create("", "Helvetica-Bold", 14, engine::Size(120, 20),
                                       engine::Label::HAlignment::LEFT, engine::Label::VAlignment::CENTER);
    // Anchored at its left edge, so the 120-wide name box runs from x 82 to 202 after layout.
    nameLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(nameLabel_, 1);
    scoreLabel_ = engine::Label::create("", "Helvetica-Bold", 14, engine::Size(80, 20),
                                        engine::Label::HAlignment::RIGHT, engine::Label::VAlignment::CENTER);
    // Anchored at its right edge: the 80-wide box spans 255 to 335, and scores of different
    // lengths line up on the right.
    scoreLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    addChild(scoreLabel_, 1);
    rankLabel_ = engine::Label::create("", "Helvetica-Bold", 14, engine::Size(50, 50),
                                       engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    addChild(rankLabel_, 1);
    scoreIcon_ = engine::Sprite::create(SHLanguages::curLanguages()->valueForFile("ranking/score.png"));
    if (scoreIcon_) {
        scoreIcon_->setAnchorPoint(engine::Vec2(1, 0.5f));
        addChild(scoreIcon_, 1);
    }
    avatar_ = SHUI::SHSpriteWeb::create("", "message/face2.png", "", false);
    if (avatar_) {
        avatar_->setScale(0.8f);
        addChild(avatar_, 1);
    }
    layout();
    return true;
}

// Replaces the picture of the existing sprite, so the same cell can serve different kinds of row.
// If the background is missing or the image can't be loaded, the row keeps what it had.
void CNRankCell::setBackgroundImage(const std::string& file) {
    if (!background_) return;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) {
        background_->setTexture(texture);
        // The rectangle is reset to the whole new image, which may differ in size from the
        // previous one.
        background_->setTextureRect(
            engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    }
}

void CNRankCell::layout() {
    const engine::Size& size = getContentSize();
    if (background_) background_->setPosition(size.width / 2, size.height / 2);
    if (nameLabel_) nameLabel_->setPosition(82, 19);
    if (scoreLabel_) scoreLabel_->setPosition(335, 18);
    if (rankLabel_) rankLabel_->setPosition(36, 19);
    // The icon's right edge sits at 255, exactly where the score box begins.
    if (scoreIcon_) scoreIcon_->setPosition(255, 19);
    if (avatar_) avatar_->setPosition(65, 19);
}

void CNRankCell::setContentSize(const engine::Size& size) {
    engine::TableViewCell::setContentSize(size);
    layout();
}
