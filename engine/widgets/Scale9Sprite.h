// A picture stretched as a nine-patch: the corners keep their size, the edges stretch along one
// axis and the centre along both, so a button or panel background can take any size. The cap
// insets give the stretchable centre in picture points (from the picture's top-left corner); a
// zero rectangle takes the middle third each way. Too small a size shrinks the corners evenly.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when the picture cannot be found or decoded.
    static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);

    bool init() override;
    // The rectangle is the picture's part of the texture (in texture pixels).
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    // The drawn size; the picture's own size until changed.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    const Size& getOriginalSize() const { return textureRect_.size; }
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    // The 54 corners (nine quads of two triangles) for the node-to-world transform.
    void buildVertices(const AffineTransform& world, DrawVertex out[54]) const;

private:
    RefPtr<Texture2D> texture_;
    Rect textureRect_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::alpha();
};

}  // namespace engine
