/*
 * Keeps a shield's sprite on its physics body and plays out its loss. knockOff sets the body
 * falling and marks the hit; the next update sees the change, reports it and makes the bearer drop
 * its guard. Once the fallen body has come to rest, a fade runs that ends in removeSelf.
 */
#include "CNShield.h"

#include <cmath>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNEnemy.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"

CNShield* CNShield::create(b2World& world, const engine::Vec2& position, int direction) {
    return engine::createAutoreleased<CNShield>([&](CNShield& shield) {
        shield.initWithImage("enemy2/shield.png", engine::Size(10, 28));
        shield.setKind(CNKind::SHIELD);
        shield.setAnchorPoint(engine::Vec2(0.5f, 0.6f));
        if (direction != 3) shield.setScaleX(-1);
        shield.setPosition(position);
        shield.setPhysicsBody(CNBodyFactory::createShield(world, CNConvertToPhysics(position), direction));
        shield.scheduleUpdate();
        return true;
    });
}

void CNShield::update(float dt) {
    (void)dt;
    b2Body* body = getPhysicsBody();
    if (!body) return;
    const engine::Vec2 p = CNConvertToScene(body->GetPosition());
    // Cuts the position to whole points: 12.8 becomes 12.
    setPosition(engine::Vec2(std::trunc(p.x), std::trunc(p.y)));
    setRotation(body->GetAngle() * CN_RAD_TO_SPRITE_DEG);
    // Knocked off and come to rest: it fades away.
    if (body->GetLinearVelocity().Length() < 1e-4f && body->GetGravityScale() > 0 && !fading) {
        // Set at once, or every further frame at rest would start another fade. The gravity
        // condition holds after knockOff, which sets the scale to 1.
        fading = true;
        runAction(engine::Sequence::create(engine::FadeOut::create(1),
                                           engine::CallFunc::create(this, &CNShield::removeSelf), nullptr));
    }
    // Comparing with the previous frame's value makes this fire once per hit, however long the
    // flag stays set. lastHit must therefore be updated after both checks.
    if (hit && !lastHit) CNGameEvents::listener()->onShieldOff();
    // The bearer drops its guard, unless it is dying already (its death must run to the end).
    if (hit && !lastHit && enemy && !enemy->isDead()) {
        enemy->stopAllActions();
        if (engine::Action* ready = CNAnimateForever("enemy2/ready/enemy2_ready")) enemy->runAction(ready);
    }
    lastHit = hit;
}

void CNShield::removeSelf() {
    destroyPhysicsBody();
    // Cleared before the shield goes, so the bearer keeps no pointer to it.
    if (enemy) enemy->setShield(nullptr);
    enemy = nullptr;
    // Leaving the parent may release the last reference while the fade's callback is still running
    // in this object. The extra reference keeps it alive until the autorelease pool drains.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void CNShield::knockOff(const b2Vec2& impulse, float omega) {
    b2Body* body = getPhysicsBody();
    // A hit flag set through setHit blocks this too, so the push and spin are given at most once
    // while it stands.
    if (hit || !body) return;
    body->SetGravityScale(1);
    body->ApplyLinearImpulse(impulse, body->GetWorldCenter(), true);
    body->SetAngularVelocity((engine::Random::shared()->nextInt(0, 1) ? 1.0f : -1.0f) * omega);
    hit = true;
}
