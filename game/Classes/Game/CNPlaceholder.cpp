/*
 * Turns a picture name into a drawable sprite, whether or not the picture exists. createSprite
 * makes an empty sprite and hands it to initSprite, which first tries the named frame or file and
 * otherwise asks texture for a generated rectangle. The rectangles are kept in the shared texture
 * cache under their rounded size, so elements of equal size share one.
 */
#include "CNPlaceholder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CNCommon.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"

bool CNPlaceholder::hasPicture(const std::string& name) {
    if (name.empty()) return false;
    if (engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) return true;
    return engine::FileUtils::getInstance()->isFileExist(name);
}

engine::Texture2D* CNPlaceholder::texture(const engine::Size& size) {
    // Adding a half before the cast rounds to the nearest whole pixel: 31.6 becomes 32. The clamp
    // turns a zero or negative size into 1 and bounds the buffer allocated below.
    const int w = std::clamp(static_cast<int>(size.width + 0.5f), 1, 2048);
    const int h = std::clamp(static_cast<int>(size.height + 0.5f), 1, 2048);
    char key[64];
    std::snprintf(key, sizeof key, "placeholder:%dx%d", w, h);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* existing = cache->textureForKey(key)) return existing;
    // Light grey at half opacity with a darker rim, so overlapping pieces stay readable.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Rows lie one after another with four bytes a pixel, so in a texture 32 wide the
            // pixel x 1, y 2 starts at (2 * 32 + 1) * 4 = 260.
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = rim ? 90 : 200;
            p[3] = rim ? 220 : 128;
        }
    }
    engine::Texture2D* made = engine::Texture2D::createWithPixels(w, h, std::move(rgba));
    if (!made) return nullptr;
    cache->addTexture(key, made);
    return made;
}

bool CNPlaceholder::initSprite(engine::Sprite* sprite, const std::string& name, const engine::Size& size) {
    if (!sprite) return false;
    if (hasPicture(name) && CNSpriteInitWithName(sprite, name.c_str())) return true;
    engine::Texture2D* stand = texture(size);
    return stand ? sprite->initWithTexture(stand) : sprite->init();
}

engine::Sprite* CNPlaceholder::createSprite(const std::string& name, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    initSprite(sprite, name, size);
    return sprite;
}
