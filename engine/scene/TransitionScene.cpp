/*
 * Paints the incoming scene over its own content while a one-shot timer runs, then hands the stage
 * to that scene through the Director.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/runtime/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    return createAutoreleased<TransitionScene>(
        [&](TransitionScene& t) { return t.initWithDuration(duration, incoming); });
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    incoming_ = incoming;
    // A negative duration counts as 0, so -2 schedules the finish with no delay.
    duration_ = std::max(0.0f, duration);
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Once finished_ is set, entering again must not start a second replacement.
    if (!finished_) scheduleOnce([this](float) { finish(); }, duration_, "transition-finish");
}

void TransitionScene::finish() {
    finished_ = true;
    Director::getInstance()->replaceScene(incoming_.get());
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The incoming scene is not on stage yet; it is only painted.
    Scene::visit(renderer, parentTransform);
    if (incoming_) incoming_->visit(renderer, parentTransform);
}

}  // namespace engine
