// Plays an Animation on a sprite: lasts frames x delay x loops; each frame shows for its share.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"
#include "engine/actions/Animation.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null or frameless animation gives null.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int lastIndex_ = -1;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite; set on start
};

}  // namespace engine
