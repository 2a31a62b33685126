/*
 * Carries a thrown weapon from its launch to its removal: initWeapon() ties body, trail and
 * updates together, followBody() moves the sprite after the body, and end() takes it all apart.
 * Rebounds are counted in addRebound() and sounded later by playReboundSound(), which compares the
 * count with the last one sounded.
 */
#include "CNWeapon.h"

#include <cmath>
#include <cstdio>

#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "CNLevelHost.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/io/AnimationCache.h"
#include "engine/scene/MotionStreak.h"

void CNWeapon::initWeapon(CNLevelHost* owner, b2Body* body, unsigned limit, int weaponFlags,
                          float streakFade) {
    levelHost = owner;
    // The same id goes out with the rebound, explosion and end events, which ties them to this
    // weapon.
    eventId = CNGameEvents::nextWeaponId();
    maxRebounds = limit;
    flags = weaponFlags;
    setPhysicsBody(body);
    if (body) setPosition(CNConvertToScene(body->GetPosition()));
    streak =
        engine::MotionStreak::create(streakFade, 1, 8, engine::Color3B(255, 255, 255), "scene/streak.png");
    if (streak && levelHost) {
        streak->setPosition(getPosition());
        levelHost->getHostNode()->addChild(streak);
    }
    scheduleUpdate();
}

void CNWeapon::followBody(bool faceVelocity) {
    b2Body* body = getPhysicsBody();
    if (!body) return;
    if (faceVelocity) {
        const b2Vec2 v = body->GetLinearVelocity();
        // Box2D does not allow SetTransform during a world step, so this must not be reached from
        // a contact callback.
        body->SetTransform(body->GetPosition(), std::atan2(v.y, v.x));
    }
    syncWithBody();
    if (streak) streak->setPosition(getPosition());
}

void CNWeapon::playReboundSound(const char* soundFormat, bool randomNumber) {
    // Several rebounds between two calls give one sound: a count going from 2 to 4 plays once.
    if (rebounds == soundedRebounds) return;
    char name[64];
    if (randomNumber) {
        std::snprintf(name, sizeof name, soundFormat, engine::Random::shared()->nextInt(1, 3));
    } else {
        std::snprintf(name, sizeof name, "%s", soundFormat);
    }
    CNPlayEffect(name);
    soundedRebounds = rebounds;
}

void CNWeapon::showSpark() {
    if (!spark) return;
    // Lowered before drawing, so each request gives one spark.
    spark = false;
    CNAddParticle(getParent(), "pe_spark.plist", getPosition());
}

void CNWeapon::removeSelf() {
    // Kept alive to the end of the frame: this may run inside the weapon's own update.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void CNWeapon::addRebound(const char* off) {
    ++rebounds;
    CNGameEvents::listener()->onRebound(eventId, off);
}

void CNWeapon::end(bool explode) {
    // The body goes first, so nothing collides with the weapon while the explosion plays; the
    // blast takes its centre from the sprite.
    destroyPhysicsBody();
    CNGameEvents::listener()->onWeaponEnd(eventId, explode);
    unscheduleUpdate();
    if (!explode) {
        removeSelf();
        return;
    }
    const char* source = getKind() == CNKind::BOMB ? (flags == 1 ? "shell" : "bomb") : "dart";
    CNGameEvents::Cause self;
    self.weapon = eventId;
    // The blast is opened here and closed after levelHost->blast(), so whatever that call sets off
    // happens in between.
    CNGameEvents::listener()->onExplosion(source, CNGameEvents::openBlast(source), self);
    if (levelHost) levelHost->blast(getPosition(), 40, 80);
    CNGameEvents::closeBlast();
    CNPlayEffect("shouleibaozha.wav");
    engine::Animation* boom =
        engine::AnimationCache::getInstance()->animationByName("effect/tnt_explode/tnt_explode");
    engine::Animate* animate = boom ? engine::Animate::create(boom) : nullptr;
    stopAllActions();
    runAction(
        engine::Sequence::create(animate, engine::CallFunc::create(this, &CNWeapon::removeSelf), nullptr));
}
