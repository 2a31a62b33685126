// A self-contained pop-up: a colour layer that swallows every touch while visible and, unless told
// otherwise, removes itself on the first one (the first level's help overlay keeps itself).
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace SHUI {

class SHPopLayer : public engine::LayerColor {
public:
    // Transparent black; the caller sets colour and opacity.
    static SHPopLayer* create();

    bool init() override;
    void setIsSelfDismiss(bool selfDismiss) { isSelfDismiss_ = selfDismiss; }
    bool getIsSelfDismiss() const { return isSelfDismiss_; }
    // A sprite that belongs to the pop-up but may sit in another parent; it goes with the pop-up.
    void setBackgroundSprite(engine::Sprite* sprite) { backgroundSprite_ = sprite; }
    engine::Sprite* getBackgroundSprite() const { return backgroundSprite_.get(); }

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;
    // Removes the layer and then its background sprite, each with clean-up.
    void removeFromParent();

private:
    bool isSelfDismiss_ = true;
    engine::RefPtr<engine::Sprite> backgroundSprite_;
};

}  // namespace SHUI
