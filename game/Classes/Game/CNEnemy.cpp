#include "CNEnemy.h"

#include <cmath>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"

bool CNEnemy::initEnemy(b2World& world, const engine::Vec2& position, int enemyType, int variant, bool mirrored) {
    setKind(CNKind::ENEMY);
    direction = mirrored ? MIRRORED : NOT_MIRRORED;
    enemyKind = enemyType + 1;
    if (direction == MIRRORED) setScaleX(-1);
    // Saturating: a variant read from a file never wraps round.
    armour = hitPoints = variant < 1000000 ? variant + 1 : variant;
    setPosition(position);
    b2Body* body = CNBodyFactory::createEnemy(world, CNConvertToPhysics(position), enemyType);
    if (!body) return false;
    setPhysicsBody(body);
    scheduleUpdate();
    return true;
}

void CNEnemy::setPatrol(MoveMode mode, float speed, bool negative) {
    moveMode = mode;
    const float signedSpeed = negative ? -speed : speed;
    speedX = mode == HORIZONTAL ? signedSpeed : 0;
    speedY = mode == VERTICAL ? signedSpeed : 0;
}

void CNEnemy::showAnimation(const std::string& firstImage, const std::string& animation,
                            const engine::Vec2& anchor, const engine::Size& standInSize) {
    initWithImage(firstImage, standInSize);
    setAnchorPoint(anchor);
    if (engine::Action* loop = CNAnimateForever(animation)) runAction(loop);
}

void CNEnemy::update(float dt) {
    (void)dt;
    b2Body* body = getPhysicsBody();
    if (!body) return;
    // Whole points keep the pictures steady while they patrol.
    const engine::Vec2 p = CNConvertToScene(body->GetPosition());
    setPosition(engine::Vec2(std::trunc(p.x), std::trunc(p.y)));
}
