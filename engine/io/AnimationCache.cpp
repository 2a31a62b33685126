/*
 * Keeps named animations in a single instance that is never destroyed; each entry holds a
 * reference until it is replaced or removed.
 */
#include "engine/io/AnimationCache.h"

#include "engine/actions/Animation.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null is ignored and leaves an existing entry in place.
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    // The pointer is borrowed: retain it to outlast the entry.
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAll() {
    animations_.clear();
}

}  // namespace engine
