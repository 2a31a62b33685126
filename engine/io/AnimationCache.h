// Animations by name, shared by the whole game.
#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/actions/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is no such animation.
    Animation* animationByName(const std::string& name) const;
    Animation* getAnimation(const std::string& name) const { return animationByName(name); }
    void removeAnimationByName(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
