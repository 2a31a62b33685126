/*
 * Gives a tinted full-colour layer the same touch blocking as SHPopLayerBase. It derives from
 * LayerColor, so it repeats the registration code and borrows only the static visibility walk.
 * Both ways of initialising end in initWithColor, which enables touch and sets the priority.
 */
#include "ui/SHPopLayerColorBase.h"

#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "ui/SHPopLayerBase.h"

namespace SHUI {

SHPopLayerColorBase* SHPopLayerColorBase::create() {
    return engine::createAutoreleased<SHPopLayerColorBase>([](SHPopLayerColorBase& l) { return l.init(); });
}

bool SHPopLayerColorBase::init() {
    // Alpha 153 of 255 is 60% opacity, so the scene below stays dimly visible.
    return initWithColor(engine::Color4B(0, 0, 0, 153));
}

bool SHPopLayerColorBase::initWithColor(const engine::Color4B& color) {
    if (!engine::LayerColor::initWithColor(color)) return false;
    setTouchEnabled(true);
    // Any initWithColor call resets the priority; a custom one must be set afterwards, and before
    // registration reads it.
    handlerPriority_ = -128;
    return true;
}

bool SHPopLayerColorBase::ccTouchBegan(engine::Touch*, engine::Event*) {
    return SHPopLayerBase::isVisibleUpToRoot(this);
}
void SHPopLayerColorBase::ccTouchMoved(engine::Touch*, engine::Event*) {}
void SHPopLayerColorBase::ccTouchEnded(engine::Touch*, engine::Event*) {}
void SHPopLayerColorBase::ccTouchCancelled(engine::Touch*, engine::Event*) {}

void SHPopLayerColorBase::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, handlerPriority_, true);
}

}  // namespace SHUI
