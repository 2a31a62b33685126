/*
 * Places a TNT box that idles until other code ignites it and sets its fuse. Its per-frame update
 * then burns the fuse, gives up the body and applies one blast through the level host. The node
 * outlives its body to play the explosion, after which an action removes it.
 */
#include "CNExplosive.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "CNLevelHost.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/io/AnimationCache.h"

CNExplosive* CNExplosive::create(b2World& world, const engine::Vec2& position) {
    return engine::createAutoreleased<CNExplosive>([&](CNExplosive& explosive) {
        const float side = 2 * CNBodyFactory::kCageHalfExtent * 32;
        explosive.initWithImage("weapon/tnt.png", engine::Size(side, side));
        explosive.setKind(CNKind::EXPLOSIVE);
        explosive.setTag(TAG);
        explosive.setPosition(position);
        explosive.setPhysicsBody(CNBodyFactory::createExplosive(world, CNConvertToPhysics(position)));
        explosive.scheduleUpdate();
        return true;
    });
}

void CNExplosive::update(float dt) {
    (void)dt;
    b2Body* body = getPhysicsBody();
    // The missing body also marks a box that has already exploded. A fuse of 10 waits nine updates
    // and goes off in the tenth.
    if (!body || !ignited) return;
    // A weapon's spark leaves the fuse at 0 (next frame); a blast sets it to 10 frames.
    if (fuse-- >= 2) return;
    // Read before the body is destroyed, since the blast still needs the place.
    const engine::Vec2 at = CNConvertToScene(body->GetPosition());
    destroyPhysicsBody();
    unscheduleUpdate();
    // Opened before the push, so that elements blamed during it get this id.
    const int blast = CNGameEvents::openBlast("explosive");
    CNGameEvents::listener()->onExplosion("explosive", blast, CNGameEvents::causeOf(this, true));
    if (levelHost) levelHost->blast(at, 40, 80);
    CNGameEvents::closeBlast();
    engine::Animation* boom =
        engine::AnimationCache::getInstance()->animationByName("effect/tnt_explode/tnt_explode");
    engine::Animate* animate = boom ? engine::Animate::create(boom) : nullptr;
    runAction(
        engine::Sequence::create(animate, engine::CallFunc::create(this, &CNExplosive::removeSelf), nullptr));
    CNPlayEffect("zhayaotongbaozha.mp3");
}

// Called from the node's own action: the extra reference keeps it alive until the autorelease pool
// drains.
void CNExplosive::removeSelf() {
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
