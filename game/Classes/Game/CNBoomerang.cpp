/*
 * Launches a dart and keeps its flight steady. create builds the body and narrows its filter for a
 * penetrating dart; update follows the body, restores its speed and decides whether the flight
 * ends, with a blast or without.
 */
#include "CNBoomerang.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNPlaceholder.h"
#include "CNLevelHost.h"
#include "engine/core/RefPtr.h"

// An aim of (30, 40) at speed 10 gives (6, 8).
b2Vec2 CNBoomerang::launchVelocity(const engine::Vec2& aim, float speed) {
    b2Vec2 v(aim.x, aim.y);
    v.Normalize();  // leaves a vector too short to have a direction as it is
    return speed * v;
}

CNBoomerang* CNBoomerang::create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim,
                                 unsigned maxRebounds, int characterFlags) {
    if (!level || !level->getWorld()) return nullptr;
    return engine::createAutoreleased<CNBoomerang>([&](CNBoomerang& dart) {
        dart.initWithImage("weapon/weapon_boomerang.png", engine::Size(8, 8));
        dart.setKind(CNKind::BOOMERANG);
        b2Body* body = CNBodyFactory::createDart(*level->getWorld(), CNConvertToPhysics(position),
                                                 launchVelocity(aim, kSpeed));
        if (characterFlags & PENETRATING) {
            // Bounces only off scenery; still meets every sensor.
            b2Filter filter = body->GetFixtureList()->GetFilterData();
            // The weapon body has a single fixture, so the first in the list is the solid one.
            filter.maskBits = CNCategory::PENETRATING_MASK;
            body->GetFixtureList()->SetFilterData(filter);
        }
        dart.initWeapon(level, body, maxRebounds, characterFlags, 0.4f);
        return true;
    });
}

void CNBoomerang::update(float dt) {
    (void)dt;
    b2Body* body = getPhysicsBody();
    if (!body) return;
    followBody(true);
    playReboundSound("feibiaofantan%d.wav", true);
    showSpark();
    // Restitution and friction never change a dart's speed.
    b2Vec2 u = body->GetLinearVelocity();
    u.Normalize();
    const b2Vec2 v = kSpeed * u;
    body->SetLinearVelocity(v);
    // A sleeping body would hang in the air, so a moving dart is kept awake.
    if (v.LengthSquared() > 0) body->SetAwake(true);
    bool ending = false;
    // A penetrating dart ignores requests to stop and ends at its rebound limit alone: with flags
    // 6 it flies on until then and explodes there.
    if (isPenetrating()) {
        stopNow = false;
    } else if (stopNow) {
        ending = true;
    }
    if (rebounds >= maxRebounds) ending = true;
    if (ending) end((flags & EXPLOSIVE) != 0);
}
