/*
 * Collects the sprite frames that Animate plays, taken from ready-made frames or from image files.
 */
#include "engine/actions/Animation.h"

#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    return createAutoreleased<Animation>([](Animation&) { return true; });
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createAutoreleased<Animation>([&](Animation& a) {
        for (SpriteFrame* f : frames) a.addSpriteFrame(f);
        a.delayPerUnit_ = delayPerUnit;
        a.loops_ = loops;
        return true;
    });
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A skipped null takes no time either, since the duration counts stored frames: at 0.1 s each,
    // three frames and a null last 0.3 s.
    if (frame) frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    // A failed load leaves the list as it was.
    if (!texture) return false;
    addSpriteFrame(SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    return true;
}

}  // namespace engine
