/*
 * Launches a bomb or gun shell and follows its flight until it ends in a blast. create picks
 * picture, spin and rebound limit by mode and hands the body to initWeapon; update then runs the
 * weapon steps each frame and ends the bomb when it is told to stop or its limit is reached.
 */
#include "CNBomb.h"

#include "CNBodyFactory.h"
#include "CNBoomerang.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNLevelHost.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"

CNBomb* CNBomb::create(CNLevelHost* level, const engine::Vec2& position, const engine::Vec2& aim, int mode) {
    if (!level || !level->getWorld()) return nullptr;
    return engine::createAutoreleased<CNBomb>([&](CNBomb& bomb) {
        const bool shell = mode == SHELL;
        bomb.initWithImage(shell ? "weapon/paodan.png" : "weapon/weapon_bomb.png", engine::Size(8, 8));
        bomb.setKind(CNKind::BOMB);
        float spin = 0;
        if (!shell) {
            engine::Random* random = engine::Random::shared();
            const float side = random->nextInt(0, 1) ? 1.0f : -1.0f;
            // From pi to 2 pi radians a second, turning either way.
            spin = side * (b2_pi + random->nextFloat01() * b2_pi);
        }
        b2Body* body = CNBodyFactory::createBomb(*level->getWorld(), CNConvertToPhysics(position),
                                                 CNBoomerang::launchVelocity(aim, kSpeed), shell, spin);
        bomb.initWeapon(level, body, shell ? 1 : 3, shell ? SHELL : THROWN, 0.8f);
        return true;
    });
}

void CNBomb::update(float dt) {
    (void)dt;
    if (!getPhysicsBody()) return;
    followBody(isShell());
    playReboundSound("zhadanfantan1.mp3", false);
    showSpark();
    if (stopNow || rebounds >= maxRebounds) end(true);
}
