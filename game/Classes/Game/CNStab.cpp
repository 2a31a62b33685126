/*
 * Launches a blade at a fixed speed along the aim and follows its body each frame, with the flight
 * and ending inherited from CNBoomerang.
 */
#include "CNStab.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNLevelHost.h"
#include "engine/core/RefPtr.h"

CNStab* CNStab::create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim) {
    if (!level || !level->getWorld()) return nullptr;
    return engine::createAutoreleased<CNStab>([&](CNStab& stab) {
        stab.initWithImage("weapon/weapon_stab.png", engine::Size(8, 8));
        stab.setKind(CNKind::STAB);
        b2Body* body = CNBodyFactory::createStab(*level->getWorld(), CNConvertToPhysics(position),
                                                 launchVelocity(aim, kSpeed));
        // The thrower's flags are for darts only.
        stab.initWeapon(level, body, kLastRebound + 1, 0, 0.8f);
        return true;
    });
}

void CNStab::update(float dt) {
    (void)dt;
    // Once the body is gone there is nothing to follow, so the frame is skipped.
    if (!getPhysicsBody()) return;
    followBody(true);
    playReboundSound("feibiaofantan%d.wav", true);
    showSpark();
    // Checked last, after this frame's sound and spark. Seven rebounds still pass; the eighth is
    // the first above kLastRebound.
    if (stopNow || rebounds > kLastRebound) end(false);
}
