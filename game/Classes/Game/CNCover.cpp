/*
 * Shows a pulsing bubble with its own body and bursts it in the first update after a contact has
 * marked it broken. The wait for update matters because a body may not be destroyed inside the
 * world step. Bubble and bearer point at each other without owning, so removal has to clear both
 * sides.
 */
#include "CNCover.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNEnemy.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"

CNCover* CNCover::create(b2World& world, const engine::Vec2& position) {
    return engine::createAutoreleased<CNCover>([&](CNCover& cover) {
        const float diameter = 2 * CNBodyFactory::kCoverRadius * 32;
        cover.initWithImage("effect/baohu/baohu0000.png", engine::Size(diameter, diameter));
        cover.setKind(CNKind::COVER);
        cover.setPosition(position);
        if (engine::Action* glow = CNAnimateForever("effect/baohu/baohu")) cover.runAction(glow);
        // Each bubble breathes out of step with the others.
        cover.setScale(1 + 0.05f * (2 * engine::Random::shared()->nextFloat01() - 1));
        // Each swing takes 2 seconds, between 1.05 and 0.95 of full size; the random start lies in
        // the same range.
        cover.runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(2, 1.05f), engine::ScaleTo::create(2, 0.95f), nullptr)));
        cover.setPhysicsBody(CNBodyFactory::createCover(world, CNConvertToPhysics(position)));
        cover.scheduleUpdate();
        return true;
    });
}

void CNCover::update(float dt) {
    (void)dt;
    if (!broken || !getPhysicsBody()) return;
    destroyPhysicsBody();
    unscheduleUpdate();
    CNGameEvents::listener()->onCoverBreak();
    CNAddParticle(getParent(), "pe_cover.plist", getPosition());
    CNPlayEffect("baohuzhaoposui.wav");
    removeSelf();
}

void CNCover::removeSelf() {
    if (enemy) enemy->setCover(nullptr);
    enemy = nullptr;
    // Leaving the parent may drop the last reference while update is still running; this pair
    // keeps the object alive until the autorelease pool is emptied.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
