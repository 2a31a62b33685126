/*
 * Builds a table cell with up to two sprites behind its content: a plain one at depth -1, made in
 * init(), and a picture at depth -2 that can be set, swapped or removed later. Both are children
 * of the cell, which keeps plain pointers to them. A new picture or a new size runs layout(),
 * which does all the positioning.
 */
#include "dialogs/BRColorCell.h"

#include "engine/core/RefPtr.h"
#include "engine/io/TextureCache.h"

BRColorCell* BRColorCell::create() {
    return engine::createAutoreleased<BRColorCell>([](BRColorCell& c) { return c.init(); });
}

bool BRColorCell::init() {
    return init("jr/j_lan.png");
}

bool BRColorCell::init(const std::string& image) {
    if (!engine::TableViewCell::init()) return false;
    background_ = engine::Sprite::create(image);
    if (background_) addChild(background_, -1);
    layout();
    return true;
}

void BRColorCell::setBackground(const std::string& path) {
    if (path == backgroundPath_) return;
    if (path.empty()) {
        if (backgroundImage_) backgroundImage_->removeFromParentAndCleanup(true);
        backgroundImage_ = nullptr;
        backgroundPath_.clear();
        return;
    }
    backgroundPath_ = path;
    if (backgroundImage_) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path)) {
            backgroundImage_->setTexture(texture);
            // The rectangle is reset with the texture because the new picture may differ in size,
            // and layout() divides by the sprite's content size.
            backgroundImage_->setTextureRect(engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                          static_cast<float>(texture->height())));
        }
    } else {
        backgroundImage_ = engine::Sprite::create(path);
        if (backgroundImage_) addChild(backgroundImage_, -2);
    }
    layout();
}

void BRColorCell::layout() {
    const engine::Size& size = getContentSize();
    engine::Vec2 centre(size.width / 2, size.height / 2);
    if (background_) background_->setPosition(centre);
    if (backgroundImage_) {
        backgroundImage_->setPosition(centre);
        const engine::Size& picture = backgroundImage_->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            // Width and height scale separately, so proportions are not kept: a 100x50 picture in
            // a 300x100 cell gets 3 and 2.
            backgroundImage_->setScale(size.width / picture.width, size.height / picture.height);
        }
    }
}

void BRColorCell::setContentSize(const engine::Size& size) {
    engine::TableViewCell::setContentSize(size);
    // Must follow the base call, since layout() reads the size stored there.
    layout();
}
