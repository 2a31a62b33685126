/*
 * Draws a region of a texture as a 3 x 3 grid of quads in which the middle column and row take up
 * the stretch. The factories turn a file, texture or frame into a texture and a region for
 * initWithTexture, which also makes the region's size the first content size. On draw,
 * buildVertices lays the grid out for the current content size, and the result goes to the
 * renderer as one batch of triangles.
 */
#include "engine/widgets/Scale9Sprite.h"

#include <algorithm>

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>([](Scale9Sprite& s) { return s.init(); });
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& capInsets) {
    // Must come before the size is read, since create(fileName) passes the cache's result on
    // unchecked.
    if (!texture) return nullptr;
    Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return createAutoreleased<Scale9Sprite>(
        [&](Scale9Sprite& s) { return s.initWithTexture(texture, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets) {
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // A frame stored turned in its sheet cannot be cut into patches; it is not offered.
    if (!frame || !frame->getTexture() || frame->isRotated()) return nullptr;
    return createAutoreleased<Scale9Sprite>(
        [&](Scale9Sprite& s) { return s.initWithTexture(frame->getTexture(), frame->getRect(), capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!init() || !texture) return false;
    texture_ = texture;
    textureRect_ = rect;
    capInsets_ = capInsets;
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::buildVertices(const AffineTransform& world, DrawVertex out[54]) const {
    const float pw = textureRect_.size.width, ph = textureRect_.size.height;
    Rect centre = capInsets_;
    // Insets without a positive width and height mean thirds: a 30 x 30 picture gets corners of 10
    // x 10.
    if (centre.size.width <= 0 || centre.size.height <= 0) centre = Rect(pw / 3, ph / 3, pw / 3, ph / 3);
    // Patch widths in the picture: left, right; heights: top, bottom.
    float left = std::clamp(centre.origin.x, 0.f, pw);
    // Limited to what left has not taken, so left + right never exceeds pw and insets reaching
    // outside the picture cannot make the columns overlap.
    float right = std::clamp(pw - centre.getMaxX(), 0.f, pw - left);
    float top = std::clamp(centre.origin.y, 0.f, ph);
    float bottom = std::clamp(ph - centre.getMaxY(), 0.f, ph - top);

    const Size& size = getContentSize();
    // Corners shrink together when the drawn size cannot hold them.
    float sx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    float sy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    // Grid lines in node space. With left = right = 10, a width of 90 gives 0, 10, 80, 90; a width
    // of 10 scales both borders by 0.5 and gives 0, 5, 5, 10, which leaves the middle column
    // empty.
    const float xs[4] = {0, left * sx, size.width - right * sx, size.width};
    const float ys[4] = {0, bottom * sy, size.height - top * sy, size.height};  // from the bottom

    const float tw = texture_ ? static_cast<float>(texture_->width()) : 1;
    const float th = texture_ ? static_cast<float>(texture_->height()) : 1;
    const float ox = textureRect_.origin.x, oy = textureRect_.origin.y;
    // Uses the borders before shrinking, so squeezed corners still show their whole part of the
    // picture.
    const float us[4] = {ox / tw, (ox + left) / tw, (ox + pw - right) / tw, (ox + pw) / tw};
    // v grows downwards in the picture, y upwards on screen.
    const float vs[4] = {(oy + ph) / th, (oy + ph - bottom) / th, (oy + top) / th, oy / th};

    Color3B c = getDisplayedColor();
    DrawColor color{c.r, c.g, c.b, getDisplayedOpacity()};
    int n = 0;
    // Row 0 is the bottom row, because ys and vs both start there. The centre quad, row 1 and
    // column 1, fills out[24] to out[29].
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Two triangles: (bl, br, tl) and (br, tr, tl).
            const int cx[6] = {col, col + 1, col, col + 1, col + 1, col};
            const int cy[6] = {row, row, row + 1, row, row + 1, row + 1};
            for (int k = 0; k < 6; ++k) {
                Vec2 p = world.apply(Vec2(xs[cx[k]], ys[cy[k]]));
                out[n] = {p.x, p.y, color, us[cx[k]], vs[cy[k]]};
                ++n;
            }
        }
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    // A sprite from create() has no texture and paints nothing itself.
    if (!texture_ || getDisplayedOpacity() == 0) return;
    DrawVertex v[54];
    buildVertices(world, v);
    renderer.drawTriangles(texture_.get(), v, 54, blend_);
}

}  // namespace engine
