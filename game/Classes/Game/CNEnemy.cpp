/*
 * Moves an enemy along its patrol, turns it at flags and plays out its death. Contacts only set
 * the hit points; update moves the body, checks for death and then copies the body's position to
 * the sprite, also while a dead enemy falls. The death sequence ends in removeSelf, which cuts the
 * links to shield and cover before the sprite leaves the level.
 */
#include "CNEnemy.h"

#include <cmath>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "CNCover.h"
#include "CNShield.h"
#include "CNLevelHost.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/io/AnimationCache.h"
#include "supports/SHPlatform.h"

bool CNEnemy::initEnemy(b2World& world, const engine::Vec2& position, int enemyType, int variant,
                        bool mirrored) {
    setKind(CNKind::ENEMY);
    direction = mirrored ? MIRRORED : NOT_MIRRORED;
    // Kinds count from 1: enemyType 1 becomes kind 2, the one with shield and cover, while
    // createEnemy still takes the type counted from 0.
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

// The speed is in metres per update, since update adds it to the position without using dt. The
// axis not patrolled gets 0.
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
    if (!dead) {
        // A patrol moves by whole steps, not by velocity. One standing still is left alone:
        // its rotation is fixed, so putting it back where it is would change nothing.
        if (moveMode != STANDING) body->SetTransform(body->GetPosition() + b2Vec2(speedX, speedY), 0);
        // Flags are checked after the step, so the turn depends on the new position and takes
        // effect in the next update.
        turnAtBackFlags();
        if (hitPoints < 1) die();
    }
    // A shield bearer hit through its cover loses the cover too.
    if (enemyKind == 2 && hitPoints <= 0 && cover && !cover->isBroken()) cover->setBroken(true);
    // Whole points keep the pictures steady while they patrol.
    const engine::Vec2 p = CNConvertToScene(body->GetPosition());
    // 103.7 becomes 103. Only the sprite is rounded; the body keeps its fraction, so slow patrols
    // still advance.
    setPosition(engine::Vec2(std::trunc(p.x), std::trunc(p.y)));
}

// For kind 2 the shield is unlocked as well, and from then on a blade can knock it off.
void CNEnemy::removeProtection() {
    isProtectedFlag = false;
    if (enemyKind == 2 && shield) shield->setLocked(false);
}

void CNEnemy::scheduleRemoveProtection() {
    scheduleOnce([this](float) { removeProtection(); }, 0.1f, "removeProtection");
}

void CNEnemy::turnAtBackFlags() {
    if (moveMode == STANDING) return;
    engine::Node* flags = levelHost ? levelHost->getContainer(CNLevelHost::BACK_FLAGS) : nullptr;
    if (!flags) return;
    const engine::Vec2 at = CNConvertToScene(getPhysicsBody()->GetPosition());
    // If getUIValue(20) gives 20, half is 10, and a flag at x = 100 is met from 90 to 110,
    // provided y is as close.
    const float half = SHPlatform::sharedPlatform()->getUIValue(20) / 2;
    for (engine::Node* flag : flags->getChildren()) {
        const engine::Vec2 d = at - flag->getPosition();
        if (std::fabs(d.x) > half || std::fabs(d.y) > half) continue;
        if (moveMode == HORIZONTAL) {
            speedX = -speedX;
            // Flipping the scale's sign turns the picture round with the walk, whichever way it
            // faced before.
            setScaleX(-getScaleX());
        } else {
            speedY = -speedY;
        }
    }
}

void CNEnemy::die() {
    // Set first, so that later updates skip the patrol and the kill is reported once. The body
    // stays until removeSelf, which lets the enemy fall meanwhile.
    dead = true;
    CNGameEvents::listener()->onEnemyKill(enemyKind, moveMode != STANDING, CNGameEvents::causeOf(this, true));
    b2Body* body = getPhysicsBody();
    body->SetGravityScale(1);
    // It falls onto walls and terrain and meets nothing else any more.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = CNCategory::ENEMY;
        filter.maskBits = CNCategory::SCENERY;
        f->SetFilterData(filter);
    }
    // Kind 2 borrows the first enemy's pictures, so the animation looked up is
    // "enemy1/dead1/enemy1_dead1".
    if (enemyKind == 2) name = "enemy1";
    stopAllActions();
    const std::string death = name + "/dead1/" + name + "_dead1";
    engine::Animation* animation = engine::AnimationCache::getInstance()->animationByName(death);
    engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr;
    runAction(engine::Sequence::create(animate, engine::FadeOut::create(0.4f),
                                       engine::CallFunc::create(this, &CNEnemy::removeSelf), nullptr));
    if (enemyKind >= 3) removeAllChildren();
    if (levelHost) levelHost->createNumberBubble(getPosition(), 3000, 0);
    if (enemyKind <= 2) {
        CNPlayEffect("direncanjiao" + std::to_string(engine::Random::shared()->nextInt(1, 3)) + ".mp3");
    } else {
        CNPlayEffect("woman_cry2.mp3");
    }
}

void CNEnemy::removeSelf() {
    destroyPhysicsBody();
    // Shield and cover can stay in the level after their bearer; without this they would keep a
    // pointer to a deleted enemy.
    if (shield) shield->setEnemy(nullptr);
    if (cover) cover->setEnemy(nullptr);
    shield = nullptr;
    cover = nullptr;
    // The call comes from the enemy's own running sequence, so the enemy must outlive its removal
    // from the parent.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
