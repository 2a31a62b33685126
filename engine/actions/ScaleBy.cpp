/*
 * Scales a node from the x and y scale read at start to those values times the factors, moving
 * linearly. Starting again multiplies the scale the node has by then.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(
        [&](ScaleBy& a) { return a.initWithDuration(duration, factorX, factorY); });
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // Scale 2 with factor 3 ends at 6 and passes 4 at t 0.5.
    float endX = startX_ * factorX_, endY = startY_ * factorY_;
    // The last update writes the product itself, so rounding in the interpolation cannot leave the
    // node slightly off.
    if (t >= 1) {
        target_->setScale(endX, endY);
        return;
    }
    target_->setScale(startX_ + (endX - startX_) * t, startY_ + (endY - startY_) * t);
}

}  // namespace engine
