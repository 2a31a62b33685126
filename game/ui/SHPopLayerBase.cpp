/*
 * Blocks touches beneath a popup: init switches touch on, registerWithTouchDispatcher hands the
 * layer to the dispatcher, and ccTouchBegan decides on a new touch by walking up the parent chain.
 * The move, end and cancel handlers are empty because claiming the touch is all that is needed.
 */
#include "ui/SHPopLayerBase.h"

#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"

namespace SHUI {

SHPopLayerBase* SHPopLayerBase::create() {
    return engine::createAutoreleased<SHPopLayerBase>([](SHPopLayerBase& layer) { return layer.init(); });
}

bool SHPopLayerBase::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    // init sets the priority back to -128, so a different value has to be set after create().
    handlerPriority_ = -128;
    return true;
}

bool SHPopLayerBase::isVisibleUpToRoot(const engine::Node* node) {
    // The visible flag is per node, so a hidden ancestor has to be looked for. A null node skips
    // the loop and counts as visible.
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool SHPopLayerBase::ccTouchBegan(engine::Touch*, engine::Event*) {
    return isVisibleUpToRoot(this);
}
void SHPopLayerBase::ccTouchMoved(engine::Touch*, engine::Event*) {}
void SHPopLayerBase::ccTouchEnded(engine::Touch*, engine::Event*) {}
void SHPopLayerBase::ccTouchCancelled(engine::Touch*, engine::Event*) {}

void SHPopLayerBase::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, handlerPriority_, true);
}

}  // namespace SHUI
