/*
 * Builds a row of picture sprites from a string. setText passes the stored settings to
 * setTextWithSpace, which discards the old sprites, makes one for each mapped character while
 * measuring, and then positions them from an offset set by the alignment. glyphs_ lists the same
 * sprites that are children of the node, so later colour and opacity changes can be passed on to
 * them.
 */
#include "ui/ZRImageLabelSprite.h"

namespace {
// Sprites the label owns draw their pixels with the label's colour and opacity.
void tint(engine::Sprite* sprite, const engine::Color3B& color, std::uint8_t opacity) {
    sprite->setColor(color);
    sprite->setOpacity(opacity);
}
}  // namespace

ZRImageLabelSprite* ZRImageLabelSprite::node() {
    return engine::createAutoreleased<ZRImageLabelSprite>([](ZRImageLabelSprite& l) { return l.init(); });
}

void ZRImageLabelSprite::mapTextWithImageName(const std::string& character, const std::string& imageName) {
    // The layout looks up one char at a time, so a key longer than one byte is never found.
    // Mapping a character again replaces its picture from the next layout on.
    imageMap_[character] = imageName;
}

void ZRImageLabelSprite::setText(const std::string& text) {
    // Values from setSpace, setFileType and setAlignment have no visible effect until a call like
    // this lays the text out.
    setTextWithSpace(text, space_, fileType_, alignment_);
}

void ZRImageLabelSprite::setTextWithSpace(const std::string& text, float space,
                                          ZRImageLabelSpriteFileType fileType,
                                          ZRImageLabelSpriteTextAlignment alignment) {
    space_ = space;
    fileType_ = fileType;
    alignment_ = alignment;
    text_ = text;
    glyphs_.clear();
    removeAllChildrenWithCleanup(true);
    maxHeight_ = 0;
    if (text.size() < 2) space_ = 0;

    float sum = 0;
    for (char c : text) {
        auto found = imageMap_.find(std::string(1, c));
        if (found == imageMap_.end()) continue;
        engine::Sprite* glyph = fileType_ != 0 ? engine::Sprite::createWithSpriteFrameName(found->second)
                                               : engine::Sprite::create(found->second);
        // A picture that can't be made is skipped like an unmapped character and adds no width.
        if (!glyph) continue;
        glyphs_.emplace_back(glyph);
        const engine::Size& size = glyph->getContentSize();
        if (size.height > maxHeight_) maxHeight_ = size.height;
        sum += size.width + space_;
    }
    // The sum carries one gap too many: three glyphs of width 20 with space 2 add up to 66, and
    // the total is 64. With no glyphs it is 0, not minus the space.
    totalWidth_ = glyphs_.empty() ? 0 : sum - space_;

    setAnchorPoint(engine::Vec2(0, 0));
    float offset = 0;
    if (alignment_ == 1) {
        // For a total width of 64, centring starts the row at -32 and the end alignment at -64.
        offset = -totalWidth_ / 2;
    } else if (alignment_ != 0) {
        offset = -totalWidth_;
    }
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        engine::Sprite* glyph = glyphs_[i].get();
        // New sprites know nothing of earlier setColor or setOpacity calls, so the node's current
        // values are applied here.
        tint(glyph, getColor(), getOpacity());
        glyph->setAnchorPoint(engine::Vec2(0, 0));
        float w = glyph->getContentSize().width;
        glyph->setPosition(static_cast<float>(i) * (w + space_) + offset, 0);
        addChild(glyph);
    }
}

void ZRImageLabelSprite::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
}

void ZRImageLabelSprite::setOpacity(std::uint8_t opacity) {
    // The node keeps the value as well, because the next layout reads it back for its new sprites.
    engine::Node::setOpacity(opacity);
    for (auto& glyph : glyphs_) glyph->setOpacity(opacity);
}

void ZRImageLabelSprite::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    for (auto& glyph : glyphs_) glyph->setColor(color);
}
