// A short text, usually a number, drawn as a row of pictures: every character is mapped to an
// image file (file type 0) or a sprite-frame name (any other file type). Unmapped characters are
// dropped. Alignment 0 starts the text at the origin, 1 centres it, anything else ends it there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

typedef int ZRImageLabelSpriteFileType;
typedef int ZRImageLabelSpriteTextAlignment;

class ZRImageLabelSprite : public engine::Node {
public:
    static ZRImageLabelSprite* node();

    void mapTextWithImageName(const std::string& character, const std::string& imageName);
    void setTextWithSpace(const std::string& text, float space, ZRImageLabelSpriteFileType fileType,
                          ZRImageLabelSpriteTextAlignment alignment);

    virtual std::string getText() const { return text_; }
    virtual void setText(const std::string& text);
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;
    virtual float getSpace() const { return space_; }
    virtual void setSpace(float space) { space_ = space; }
    virtual ZRImageLabelSpriteFileType getFileType() const { return fileType_; }
    virtual void setFileType(ZRImageLabelSpriteFileType type) { fileType_ = type; }
    virtual ZRImageLabelSpriteTextAlignment getAlignment() const { return alignment_; }
    virtual void setAlignment(ZRImageLabelSpriteTextAlignment alignment) { alignment_ = alignment; }

    float getTotalWidth() const { return totalWidth_; }
    float getMaxHeight() const { return maxHeight_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getGlyphs() const { return glyphs_; }

protected:
    // The text on screen (what was laid out).
    const std::string& displayedText() const { return text_; }

private:
    std::string text_;
    std::map<std::string, std::string> imageMap_;
    std::vector<engine::RefPtr<engine::Sprite>> glyphs_;
    float space_ = 0;
    ZRImageLabelSpriteFileType fileType_ = 0;
    ZRImageLabelSpriteTextAlignment alignment_ = 1;
    float totalWidth_ = 0;
    float maxHeight_ = 0;
    bool opacityModifyRGB_ = false;
};
