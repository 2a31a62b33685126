/*
 * Runs a pop-up that claims touches while it is visible up to the root and, by default, takes
 * itself and its background sprite away on the first.
 */
#include "ui/SHPopLayer.h"

#include "engine/runtime/Director.h"
#include "ui/SHPopLayerBase.h"

namespace SHUI {

SHPopLayer* SHPopLayer::create() {
    return engine::createAutoreleased<SHPopLayer>([](SHPopLayer& l) { return l.init(); });
}

bool SHPopLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    setTouchEnabled(true);
    return true;
}

bool SHPopLayer::ccTouchBegan(engine::Touch*, engine::Event*) {
    if (!SHPopLayerBase::isVisibleUpToRoot(this)) return false;
    if (isSelfDismiss_) {
        // The dispatcher keeps its handler alive for the rest of this touch.
        engine::RefPtr<SHPopLayer> keep(this);
        removeFromParent();
    }
    return true;
}

void SHPopLayer::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow the touches it claims.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

void SHPopLayer::removeFromParent() {
    // The parent may hold the last reference, and backgroundSprite_ is still needed after the
    // layer has left it.
    engine::RefPtr<SHPopLayer> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    if (backgroundSprite_ && backgroundSprite_->getParent())
        backgroundSprite_->removeFromParentAndCleanup(true);
    backgroundSprite_.reset();
}

}  // namespace SHUI
