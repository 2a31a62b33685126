/*
 * Keeps a node's registrations with the touch and keypad dispatchers in step with its settings and
 * with whether it is on stage. Off stage the setters only store their value, and onEnter registers
 * from what is stored; on stage a change is passed on at once. Leaving the stage removes both
 * registrations but keeps the settings, so entering again restores them.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>([](Layer& l) { return l.init(); });
}

Layer::~Layer() {
    // The dispatchers hold plain pointers.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    // Registered before the children enter, so children's equal-priority handlers (registered
    // later) are served first.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Whatever registered the layer (itself or a subclass's own rule), off stage it hears nothing.
    unregisterWithTouchDispatcher();
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::ONE_BY_ONE)
        dispatcher->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    else
        dispatcher->addStandardDelegate(this, touchPriority_);
}

void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::reregister() {
    if (!touchEnabled_ || !isRunning()) return;
    // Mode, priority and swallow flag are handed over as arguments at registration, so a changed
    // field reaches the dispatcher only through a new one. The registering call is virtual, so a
    // subclass's own rule is applied again here.
    unregisterWithTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off stage the flag is enough, because onEnter reads it; registering here too would make
    // onEnter register the layer a second time.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    // As with touches, an off-stage layer leaves the registration to onEnter.
    if (!isRunning()) return;
    KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

}  // namespace engine
