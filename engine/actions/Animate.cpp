#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>([&](Animate& a) { return a.initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    animation_ = animation;
    float loops = static_cast<float>(animation->getLoops() == 0 ? 1 : animation->getLoops());
    return ActionInterval::initWithDuration(animation->getDuration() * loops);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    lastIndex_ = -1;
    originalFrame_ = nullptr;
    // Found once: the animation steps every frame.
    sprite_ = dynamic_cast<Sprite*>(target);
    if (sprite_ && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite_->displayFrame();
    // The first frame shows from the moment the animation starts, so every frame is seen for its
    // whole share of the time.
    update(0);
}

void Animate::stop() {
    if (target_ && sprite_ && originalFrame_) sprite_->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = target_ ? sprite_ : nullptr;
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    int count = static_cast<int>(frames.size());
    unsigned loops = animation_->getLoops() == 0 ? 1 : animation_->getLoops();
    int index;
    if (t >= 1) {
        index = count - 1;
    } else {
        // Frame slots across all loops; the epsilon keeps a frame boundary from landing one slot
        // short through float rounding.
        double slot = std::floor(static_cast<double>(t) * count * loops + 1e-6);
        index = static_cast<int>(static_cast<long long>(slot) % count);
    }
    if (index != lastIndex_) {
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
        lastIndex_ = index;
    }
}

}  // namespace engine
