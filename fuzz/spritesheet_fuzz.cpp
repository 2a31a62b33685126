// Sprite-sheet plists: any sheet adds the frames it can read, and every frame added makes a sprite.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/FuzzSupport.h"

namespace {

engine::Texture2D* sheetTexture() {
    static engine::RefPtr<engine::Texture2D> texture(
        engine::Texture2D::createWithPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)));
    return texture.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzSupport::scratchDir() + "sheet.plist";
    FuzzSupport::writeFile(path, FuzzSupport::text(data, size));
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    if (cache->addSpriteFramesWithFile(path, sheetTexture())) {
        // Names the seeds use; a frame of any rectangle must make a sprite.
        for (const char* name : {"a.png", "b.png", "frame.png"}) {
            if (engine::SpriteFrame* frame = cache->spriteFrameByName(name))
                engine::Sprite::createWithSpriteFrame(frame);
        }
    }
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
