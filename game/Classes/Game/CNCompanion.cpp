/*
 * Runs a cage from its idle loop to its opening. Contacts lower the hit points; the next update
 * that finds none left drops the body, reports the release and starts the closing sequence, which
 * plays the opening, calls playSmoke, fades and removes the sprite. Until then two prepared action
 * rounds alternate, each ending with a call to playAnimation that starts the other.
 */
#include "CNCompanion.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "CNPlaceholder.h"
#include "CNLevelHost.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/io/AnimationCache.h"

CNCompanion* CNCompanion::create(b2World& world, const engine::Vec2& position, int strength) {
    return engine::createAutoreleased<CNCompanion>([&](CNCompanion& companion) {
        const float side = 2 * CNBodyFactory::kCageHalfExtent * 32;
        companion.initWithImage("effect/cage_close/cage_close0000.png", engine::Size(side, side));
        companion.setKind(CNKind::COMPANION);
        companion.setAnchorPoint(engine::Vec2(0.5f, 0.25f));
        // Only the picture is lifted by kLift; the body is created at the unlifted position.
        companion.setPosition(position + engine::Vec2(0, kLift));
        // The hit points are one more than the strength: strength 2 gives 3, so the third hit
        // opens the cage.
        companion.strength = strength;
        // Saturating: a strength read from a file never wraps round.
        companion.hitPoints = strength < 1000000 ? strength + 1 : strength;
        // This has to come before buildIdleRounds, which copies the animation's pointer into both
        // rounds.
        if (engine::Animation* animation =
                engine::AnimationCache::getInstance()->animationByName("effect/cage_close/cage_close")) {
            companion.cageAnimation = engine::Animate::create(animation);
        }
        companion.setPhysicsBody(CNBodyFactory::createCage(world, CNConvertToPhysics(position)));
        companion.buildIdleRounds();
        companion.playAnimation();
        companion.scheduleUpdate();
        return true;
    });
}

// The random pause of up to 4 seconds is drawn anew for each round, so several cages do not close
// in step.
void CNCompanion::playAnimation() {
    const float wait = engine::Random::shared()->nextFloat(0, 4);
    runAction(idleRound(wait));
}

void CNCompanion::buildIdleRounds() {
    for (IdleRound& round : idleRounds) {
        round.pause = engine::DelayTime::create(0);
        round.next = engine::CallFunc::create(this, &CNCompanion::playAnimation);
        // The steps are plain pointers; the round's own references and cageAnimation keep the
        // actions alive for as long as the sequence is initialised from them again.
        round.steps = {static_cast<engine::FiniteTimeAction*>(cageAnimation.get()), round.pause.get(),
                       round.next.get()};
        round.sequence = engine::Sequence::createWithArray(round.steps);
    }
}

engine::Sequence* CNCompanion::idleRound(float wait) {
    // The two rounds take turns: the one ending now is still running when it calls playAnimation,
    // so the other one is free. Initialising it again with the new pause gives what a new sequence
    // of the same steps would, without a heap allocation per round.
    for (IdleRound& round : idleRounds) {
        // A target means that the sequence is still running and must not be initialised again
        // under its own feet.
        if (!round.sequence || round.sequence->getTarget()) continue;
        // The pause takes its new length first, so that the sequence is set up from steps that
        // already carry it.
        round.pause->initWithDuration(wait);
        round.sequence->initWithArray(round.steps);
        return round.sequence.get();
    }
    // Both busy (a call from outside the loop): a round of its own.
    return engine::Sequence::create(static_cast<engine::FiniteTimeAction*>(cageAnimation.get()),
                                    engine::DelayTime::create(wait),
                                    engine::CallFunc::create(this, &CNCompanion::playAnimation), nullptr);
}

namespace {

// The animation once, or a pause of its usual length when it is not loaded, then gone.
engine::FiniteTimeAction* playOnce(const char* name, float standInSeconds) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->animationByName(name);
    if (engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr) return animate;
    return engine::DelayTime::create(standInSeconds);
}

}  // namespace

void CNCompanion::update(float dt) {
    (void)dt;
    // The body doubles as the mark of a cage still closed: it is destroyed right below, so the
    // release is reported and scored once.
    if (!getPhysicsBody() || hitPoints > 0) return;
    destroyPhysicsBody();
    unscheduleUpdate();
    CNGameEvents::listener()->onCompanionFree(strength, CNGameEvents::causeOf(this, true));
    // Ends the idle loop; otherwise its next round would play the closing cage over the opening
    // one.
    stopAllActions();
    setAnchorPoint(engine::Vec2(0.5f, 0.4f));
    runAction(engine::Sequence::create(playOnce("effect/cage_open/cage_open", 1.8f),
                                       engine::CallFunc::create(this, &CNCompanion::playSmoke),
                                       engine::FadeOut::create(0.2f), engine::RemoveSelf::create(), nullptr));
    if (engine::Sprite* burst =
            CNPlaceholder::createSprite("effect/tnt_explode/tnt_explode0000.png", engine::Size(8, 8))) {
        burst->setPosition(getAnchorPointInPoints() + engine::Vec2(-14, 5));
        addChild(burst, 1);
        burst->runAction(engine::Sequence::create(playOnce("effect/tnt_explode/tnt_explode", 0.8f),
                                                  engine::RemoveSelf::create(), nullptr));
    }
    CNPlayEffect("tielongjisui.wav");
    if (levelHost) levelHost->createNumberBubble(getPosition(), 2000, 0);
}

void CNCompanion::playSmoke() {
    if (!levelHost) return;
    engine::Sprite* smoke = CNPlaceholder::createSprite("effect/smoke/smoke0000.png", engine::Size(40, 40));
    if (!smoke) return;
    smoke->setPosition(getPosition());
    // The smoke goes to the level's node and not to the companion, whose own removal would take a
    // child away before the smoke had finished.
    levelHost->getHostNode()->addChild(smoke, 1, CNLevelHost::kSmokeTag);
    smoke->runAction(engine::Sequence::create(playOnce("effect/smoke/smoke", 0.8f),
                                              engine::RemoveSelf::create(), nullptr));
    CNPlayEffect("yanwudanbaozha2.wav");
}
