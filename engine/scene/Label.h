// A label in a system font. The text is rasterised with SDL_ttf into a texture (no display needed)
// only when the text, font, size or box change; the label's colour tints it. Unknown font names use
// DejaVu Sans Bold; text with CJK characters uses Noto Sans CJK Bold. With a box (dimensions) the
// text wraps inside its width and is aligned in the box; a text the box cannot hold (a word wider
// than the box, more lines than its height) is drawn smaller until it fits, down to half its size.
// Without a box, the label is as big as the text.
#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/scene/Node.h"
#include "engine/io/Texture2D.h"

namespace engine {

class Label : public Node {
public:
    enum class HAlignment { LEFT, CENTER, RIGHT };
    enum class VAlignment { TOP, CENTER, BOTTOM };

    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, HAlignment hAlignment,
                         VAlignment vAlignment = VAlignment::TOP);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, HAlignment hAlignment, VAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Zero size: no box.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(HAlignment alignment);
    HAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(VAlignment alignment);
    VAlignment getVerticalAlignment() const { return vAlignment_; }

    // The rasterised text (white on transparent); null for empty text or no usable font.
    Texture2D* getTexture() const;
    // False when even at the smallest size the text is cut by its box.
    bool textFitsBox() const;
    // The size the text is drawn at: the font size, or less when the box made it shrink.
    float getDrawnFontSize() const;
    // The part of the picture the text inks, in the label's own space (origin lower left); empty
    // for a blank text.
    Rect getTextBounds() const;
    // How many times the text has been rasterised (tests check it is not redone needlessly).
    unsigned renderCount() const { return renderCount_; }

    // The font file a font name and text are drawn with.
    static std::string fontFileFor(const std::string& fontName, const std::string& text);

    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void markDirty();
    void rasterise() const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    HAlignment hAlignment_ = HAlignment::LEFT;
    VAlignment vAlignment_ = VAlignment::TOP;
    mutable RefPtr<Texture2D> texture_;
    mutable bool dirty_ = true;
    mutable unsigned renderCount_ = 0;
    mutable float drawnFontSize_ = 12;
    mutable Rect textBounds_;
    mutable bool fitsBox_ = true;
};

}  // namespace engine
