/*
 * Shows a rectangle of a texture as one quad. The ways of creating and changing a sprite that set
 * a picture meet in the long setTextureRect, which derives the content size and the place of the
 * rectangle inside it. That method reads frameOffset_, so callers with a new offset store it
 * first. buildVertices turns this state into world corners and texture coordinates, and draw hands
 * them to the renderer.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& fileName) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return createAutoreleased<Sprite>([&](Sprite& s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
        // A failed load stops here, before initWithTexture, and makes the creation fail.
        return texture && s.initWithTexture(texture, rect);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    // An unknown name needs no check here, since initWithSpriteFrame refuses a null frame.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    // init is virtual, so a subclass's override runs here, before the texture and rectangle are
    // set.
    init();
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    init();
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        // Only the picture goes; the rectangle and content size stay, and draw shows nothing until
        // a texture is set again.
        texture_ = nullptr;
        return;
    }
    // A new picture brings its size: the old area could reach past a smaller picture.
    setTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    // Has to be cleared before setTextureRect, or the trim offset of an earlier frame would shift
    // the new picture.
    frameOffset_ = Vec2::ZERO;
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// For an untrimmed size of 100 x 80, a rectangle of 60 x 40 and a frame offset of (5, -3), the
// drawn part starts at (20 + 5, 20 - 3) = (25, 17).
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    textureRect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // A trimmed rectangle sits centred in the untrimmed picture, moved by the frame offset.
    offsetPosition_ = Vec2((untrimmedSize.width - rect.size.width) / 2 + frameOffset_.x,
                           (untrimmedSize.height - rect.size.height) / 2 + frameOffset_.y);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Makes a new frame on each call, with the content size standing in for the original size.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(texture_.get(), textureRect_, rectRotated_, frameOffset_, getContentSize());
}

// Compares what the frames show, not the pointers, so a separate frame with the same texture,
// rectangle and rotation matches too.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_ &&
           frame->isRotated() == rectRotated_;
}

void Sprite::buildVertices(const AffineTransform& world, DrawVertex out[6]) const {
    const Size& content = getContentSize();
    float w = textureRect_.size.width, h = textureRect_.size.height;
    // Flipping mirrors the trimmed part within the whole content: with width 100, offset 25 and w
    // 60 it starts at 100 - 25 - 60 = 15.
    float x0 = flipX_ ? content.width - offsetPosition_.x - w : offsetPosition_.x;
    float y0 = flipY_ ? content.height - offsetPosition_.y - h : offsetPosition_.y;
    Vec2 corner[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};  // BL, BR, TL, TR

    struct UV {
        float u, v;
    } uv[4];
    // The 1 keeps the divisions valid when there is no texture.
    float tw = texture_ ? static_cast<float>(texture_->width()) : 1;
    float th = texture_ ? static_cast<float>(texture_->height()) : 1;
    // The rectangle's origin is its top left corner in the texture, where v grows downwards, while
    // the corners above have y growing upwards.
    float left = textureRect_.origin.x / tw, top = textureRect_.origin.y / th;
    if (!rectRotated_) {
        float right = (textureRect_.origin.x + w) / tw, bottom = (textureRect_.origin.y + h) / th;
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    } else {
        // Stored turned 90 degrees clockwise: the picture's top edge is the region's right edge.
        float right = (textureRect_.origin.x + h) / tw, bottom = (textureRect_.origin.y + w) / th;
        // w and h change places in the texture: an upright 60 x 40 picture at (10, 20) covers x 10
        // to 50 and y 20 to 80 there.
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    }
    // x0 has moved only the quad; exchanging left and right coordinates mirrors the picture inside
    // it. Both are needed for trimmed frames.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    Color3B c = getDisplayedColor();
    DrawColor color{c.r, c.g, c.b, getDisplayedOpacity()};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        Vec2 p = world.apply(corner[order[i]]);
        out[i].x = p.x;
        out[i].y = p.y;
        out[i].color = color;
        out[i].u = uv[order[i]].u;
        out[i].v = uv[order[i]].v;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || getDisplayedOpacity() == 0) return;
    DrawVertex v[6];
    buildVertices(world, v);
    renderer.drawTriangles(texture_.get(), v, 6, blend_);
}

}  // namespace engine
