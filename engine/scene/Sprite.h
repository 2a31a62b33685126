// A textured quad: a picture file, a texture rectangle or a sprite frame, tinted by its colour
// and opacity, optionally flipped. Its content size is the picture's (untrimmed) size, known
// without a display. Draws as two triangles.
#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file cannot be found or decoded.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture (the content size becomes its size), or the given area of it.
    void setTexture(Texture2D* texture);
    void setTexture(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return texture_.get(); }
    // The rectangle in texture pixels; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return textureRect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // A frame describing what the sprite shows now.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    // The six corners (two triangles) in world points for the given node-to-world transform.
    void buildVertices(const AffineTransform& world, DrawVertex out[6]) const;

private:
    RefPtr<Texture2D> texture_;
    Rect textureRect_;
    bool rectRotated_ = false;
    // Lower-left of the drawn rectangle inside the content (trimmed frames sit off the corner).
    Vec2 offsetPosition_;
    Vec2 frameOffset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::alpha();
};

}  // namespace engine
