/*
 * Shakes a node by moving it to random offsets around a remembered position. startWithTarget
 * stores that position, and each update may pick a new offset and then lowers the amplitude a
 * little.
 */
#include "CNShake.h"

#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

CNShake* CNShake::create(float duration, float strength, float interval) {
    return engine::createAutoreleased<CNShake>(
        [&](CNShake& shake) { return shake.initWithDuration(duration, strength, interval); });
}

bool CNShake::initWithDuration(float duration, float strengthPoints, float intervalValue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    strength = initialStrength = strengthPoints;
    interval = intervalValue;
    accumulator = 0;
    return true;
}

void CNShake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // Every offset is added to this one position, so jitters do not pile up, but any other
    // movement of the node is overwritten at the next jump.
    startPosition = target ? target->getPosition() : engine::Vec2();
}

void CNShake::update(float progress) {
    if (!target_) return;
    // The jitter is paced by the summed progress values, as the effect was tuned that way.
    accumulator += progress;
    // With an interval of 0.5, progress values 0.1, 0.2 and 0.3 sum to 0.6, so the third update
    // jumps.
    if (accumulator > interval) {
        accumulator = 0;
        engine::Random* random = engine::Random::shared();
        const float dx = strength * (2 * random->nextFloat01() - 1);
        const float dy = strength * (2 * random->nextFloat01() - 1);
        target_->setPosition(startPosition + engine::Vec2(dx, dy));
    }
    const float frame = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
    // Half a second at 1/60 s a frame makes 30 frames, so a strength of 6 loses 0.2 per update.
    const float frames = getDuration() > 0 && frame > 0 ? getDuration() / frame : 1;
    strength -= initialStrength / frames;
    if (strength < 0) {
        strength = 0;
        target_->setPosition(startPosition);
    }
}
