/*
 * Builds a cannon whose barrel sweeps half a turn and back without end, and turns a raised flag
 * into one shell. create assembles the carriage, the barrel and the physics body, then asks for
 * per-frame updates. setFire only raises the flag; the next update lowers it and calls emitShell,
 * which takes the muzzle from the barrel's present angle. A level host must be set before that, or
 * nothing is fired.
 */
#include "CNGun.h"

#include "CNBodyFactory.h"
#include "CNBomb.h"
#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "CNPlaceholder.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "CNLevelHost.h"
#include "engine/core/RefPtr.h"
#include "supports/SHPlatform.h"

float CNGun::swingTime(int variant) {
    switch (variant) {
        case 0:
            return 4;
        case 1:
            return 6;
        default:
            return 1;
    }
}

CNGun* CNGun::create(b2World& world, const engine::Vec2& position, int angle, int variant) {
    return engine::createAutoreleased<CNGun>([&](CNGun& gun) {
        gun.initWithImage("effect/paojia/paojia0000.png", engine::Size(30, 16));
        gun.setKind(CNKind::GUN);
        gun.variant = variant;
        gun.setPosition(position);
        gun.setRotation(static_cast<float>(angle));
        if (engine::Action* carriage = CNAnimateForever("effect/paojia/paojia")) gun.runAction(carriage);

        gun.barrel = CNPlaceholder::createSprite("weapon/paotong.png", engine::Size(40, 20));
        if (gun.barrel) {
            // The pivot is a fifth of the way along, so a barrel 40 long turns about a point 8
            // from its rear end.
            gun.barrel->setAnchorPoint(engine::Vec2(0.2f, 0.5f));
            gun.barrel->setPosition(gun.getAnchorPointInPoints());
            gun.addChild(gun.barrel, -1);
            const float t = swingTime(variant);
            gun.barrel->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::RotateBy::create(t, -180), engine::RotateBy::create(t, 180), nullptr)));
        }
        gun.setPhysicsBody(CNBodyFactory::createGun(world, CNConvertToPhysics(position),
                                                    static_cast<float>(angle) * CN_DEG_TO_BODY_RAD));
        gun.scheduleUpdate();
        return true;
    });
}

void CNGun::update(float dt) {
    (void)dt;
    if (!fire) return;
    // Lowered before firing, so one request gives one shell and not one in every frame.
    fire = false;
    emitShell();
}

void CNGun::emitShell() {
    if (!levelHost || !barrel) return;
    engine::Node* level = levelHost->getHostNode();
    // The middle of the front end of a 40 by 20 barrel; going through world space takes in the
    // turn of both carriage and barrel.
    const engine::Vec2 muzzle = level->convertToNodeSpace(barrel->convertToWorldSpace(engine::Vec2(40, 10)));
    CNBomb* shell = levelHost->createBomb(muzzle, muzzle - getPosition(), 1);
    CNGameEvents::listener()->onShell(shell ? shell->getEventId() : 0, CNGameEvents::causeOf(this, true));
    // The barrel's rotation is relative to the carriage, so the flash needs the sum of both.
    CNAddParticle(level, "pe_gunfire.plist", muzzle, 2, barrel->getRotation() + getRotation());
    levelHost->shake(0.3f, SHPlatform::sharedPlatform()->getUIValue(4));
    CNPlayEffect("dapaofashe.mp3");
}
