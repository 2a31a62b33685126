#include "CNCompanion.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/io/AnimationCache.h"

CNCompanion* CNCompanion::create(b2World& world, const engine::Vec2& position, int strength) {
    return engine::createAutoreleased<CNCompanion>([&](CNCompanion& companion) {
        const float side = 2 * CNBodyFactory::kCageHalfExtent * 32;
        companion.initWithImage("effect/cage_close/cage_close0000.png", engine::Size(side, side));
        companion.setKind(CNKind::COMPANION);
        companion.setAnchorPoint(engine::Vec2(0.5f, 0.25f));
        companion.setPosition(position + engine::Vec2(0, kLift));
        companion.strength = strength;
        // Saturating: a strength read from a file never wraps round.
        companion.hitPoints = strength < 1000000 ? strength + 1 : strength;
        if (engine::Animation* animation =
                engine::AnimationCache::getInstance()->animationByName("effect/cage_close/cage_close")) {
            companion.cageAnimation = engine::Animate::create(animation);
        }
        companion.setPhysicsBody(CNBodyFactory::createCage(world, CNConvertToPhysics(position)));
        companion.playAnimation();
        return true;
    });
}

void CNCompanion::playAnimation() {
    auto* animate = static_cast<engine::FiniteTimeAction*>(cageAnimation.get());
    const float wait = engine::Random::shared()->nextFloat(0, 4);
    runAction(engine::Sequence::create(animate, engine::DelayTime::create(wait),
                                       engine::CallFunc::create(this, &CNCompanion::playAnimation), nullptr));
}
