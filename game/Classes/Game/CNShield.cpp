#include "CNShield.h"

#include <cmath>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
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
    setPosition(engine::Vec2(std::trunc(p.x), std::trunc(p.y)));
    setRotation(body->GetAngle() * CN_RAD_TO_SPRITE_DEG);
    lastHit = hit;
}
