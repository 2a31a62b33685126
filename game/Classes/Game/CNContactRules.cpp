/*
 * Sorts each contact by the kinds of its two elements and marks what follows from it. First
 * touches go through begin to the blade or bomb rules, solved contacts go through solve, and the
 * end of a solid contact records a weapon's rebound. The marks are hit points, flags and the blame
 * that names the weapon or block behind them; the elements read them in their next update. Bodies
 * are pushed here but not destroyed, because Box2D is inside its step during these calls.
 */
#include "CNContactRules.h"

#include <cmath>

#include "CNBarrier.h"
#include "CNBarrierTable.h"
#include "CNBoomerang.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "CNGun.h"
#include "CNPhysicsConstants.h"
#include "CNShield.h"
#include "CNTerrain.h"
#include "CNGameEvents.h"
#include "CNWeapon.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"

namespace {

// The kind found here decides the static casts in the rules, so an element must carry the kind
// that matches its class.
PhysicsSprite* elementOf(b2Fixture* fixture) {
    PhysicsSprite* sprite = PhysicsSprite::spriteOfBody(fixture->GetBody());
    // A body without a sprite, or a sprite without a kind, takes part in no rule.
    return sprite && sprite->getKind() >= 0 ? sprite : nullptr;
}

// Each kind listed here is cast to CNWeapon by the callers. A new weapon kind also needs a case in
// begin and a place in the barrier test of solve.
bool isWeapon(int kind) {
    return kind == CNKind::BOOMERANG || kind == CNKind::BOMB || kind == CNKind::STAB;
}

b2Vec2 unitVelocity(const PhysicsSprite* sprite) {
    b2Vec2 v = sprite->getPhysicsBody() ? sprite->getPhysicsBody()->GetLinearVelocity() : b2Vec2(0, 0);
    // Normalize leaves a vector of almost no length as it is, so a weapon at rest gives
    // practically no push instead of a division by zero.
    v.Normalize();
    return v;
}

// Armour is the variant plus one in CNEnemy::initEnemy, so armour above 1 means a variant of at
// least 1.
bool hasUnhitShield(const CNEnemy* enemy) {
    return enemy->getEnemyKind() == 2 && enemy->getArmour() > 1 && enemy->getShield() &&
           !enemy->getShield()->isHit();
}

// What a weapon rebounded off, as the rebound event names it.
const char* surfaceName(const PhysicsSprite* other) {
    // Null arrives here when the touched body has no element, as elementOf reports it.
    if (!other) return "other";
    switch (other->getKind()) {
        case CNKind::BARRIER:
            switch (static_cast<const CNBarrier*>(other)->getMaterial()) {
                case CNBarrierTable::GLASS:
                    return "glass";
                case CNBarrierTable::WOOD:
                    return "wood";
                case CNBarrierTable::STONE:
                    return "stone";
                case CNBarrierTable::IRON:
                    return "iron";
                default:
                    return "other";
            }
        case CNKind::WALL:
            // Terrain and other walls share the kind WALL, so only the dynamic cast can tell them
            // apart.
            if (const auto* terrain = dynamic_cast<const CNTerrain*>(other))
                return terrain->getShape() == 3 ? "slope" : "terrain";
            return "wall";
        case CNKind::ROTARY_BOARD:
            return "rotary";
        case CNKind::GUN:
            return "gun";
        case CNKind::COMPANION:
            return "cage";
        case CNKind::ENEMY:
            return "enemy";
        case CNKind::SHIELD:
            return "shield";
        case CNKind::COVER:
            return "cover";
        case CNKind::EXPLOSIVE:
            return "explosive";
        default:
            return "other";
    }
}

// Zero hit points are only the mark; CNEnemy::update sees them and starts the death. The impulse
// of 20 along the weapon's flight throws the body, and a shield still held flies off the same way
// with 8.
void killByWeapon(CNEnemy* enemy, const CNWeapon* weapon) {
    enemy->setHitPoints(0);
    CNGameEvents::blameWeapon(enemy, weapon->getEventId());
    const b2Vec2 u = unitVelocity(weapon);
    if (b2Body* body = enemy->getPhysicsBody()) body->ApplyLinearImpulse(20 * u, body->GetPosition(), true);
    if (hasUnhitShield(enemy)) enemy->getShield()->knockOff(8 * u, b2_pi);
}

// What a dart or a stab does to the element it begins to touch.
void bladeBegins(CNWeapon* weapon, PhysicsSprite* other, bool penetratingDart) {
    switch (other->getKind()) {
        case CNKind::BARRIER: {
            auto* barrier = static_cast<CNBarrier*>(other);
            // A penetrating dart breaks any breakable block at first touch, a plain dart or a stab
            // only breakable glass. Breakable wood struck by a plain dart is left to solve, which
            // marks it once the contact has been solved.
            const bool breaks =
                penetratingDart ? barrier->isBreakable()
                                : barrier->getMaterial() == CNBarrierTable::GLASS && barrier->isBreakable();
            if (breaks) {
                barrier->setHit(true);
                CNGameEvents::blameWeapon(barrier, weapon->getEventId());
                weapon->setSpark(true);
            }
            break;
        }
        case CNKind::COMPANION: {
            auto* companion = static_cast<CNCompanion*>(other);
            // Each touch costs one hit point, and stopping the weapon keeps it from bouncing back
            // for a second one.
            companion->setHitPoints(companion->getHitPoints() - 1);
            CNGameEvents::blameWeapon(companion, weapon->getEventId());
            weapon->setStopNow(true);
            weapon->setSpark(true);
            break;
        }
        case CNKind::ENEMY: {
            auto* enemy = static_cast<CNEnemy*>(other);
            // The test for hit points keeps an enemy already struck from being blamed and pushed
            // again; a protected one only throws a spark.
            if (enemy->getHitPoints() > 0 && !enemy->isProtected()) killByWeapon(enemy, weapon);
            weapon->setSpark(true);
            break;
        }
        case CNKind::SHIELD: {
            auto* shield = static_cast<CNShield*>(other);
            // The bearer is protected while the shield flies off, and scheduleRemoveProtection
            // lifts this 0.1 seconds later. Without it the weapon that took the shield could kill
            // the bearer in the same moment.
            if (!shield->isHit() && !shield->isLocked()) {
                shield->knockOff(8 * unitVelocity(weapon), b2_pi);
                if (CNEnemy* bearer = shield->getEnemy()) {
                    bearer->setProtected(true);
                    bearer->scheduleRemoveProtection();
                }
            }
            weapon->setSpark(true);
            break;
        }
        case CNKind::COVER: {
            auto* cover = static_cast<CNCover*>(other);
            cover->setBroken(true);
            // The bearer's protection outlasts the cover by the same 0.1 seconds.
            if (CNEnemy* bearer = cover->getEnemy()) bearer->scheduleRemoveProtection();
            weapon->setSpark(true);
            break;
        }
        case CNKind::EXPLOSIVE:
            // Other darts and stabs set off an explosive in solve, when the contact is solved.
            if (penetratingDart) {
                static_cast<CNExplosive*>(other)->setIgnited(true);
                CNGameEvents::blameWeapon(other, weapon->getEventId());
            }
            break;
        default:
            break;
    }
}

// A bomb takes no hit points and knocks no shield off here. It is told to stop at glass, cages,
// enemies, shields and covers, while crates and explosives stop it in solve.
void bombBegins(CNWeapon* bomb, PhysicsSprite* other) {
    switch (other->getKind()) {
        case CNKind::BARRIER:
            if (static_cast<CNBarrier*>(other)->getMaterial() == CNBarrierTable::GLASS)
                bomb->setStopNow(true);
            break;
        case CNKind::COMPANION:
            bomb->setStopNow(true);
            bomb->setSpark(true);
            break;
        case CNKind::ENEMY:
        case CNKind::SHIELD:
            bomb->setStopNow(true);
            break;
        case CNKind::COVER:
            bomb->setStopNow(true);
            static_cast<CNCover*>(other)->setBroken(true);
            break;
        default:
            break;
    }
}

}  // namespace

void CNContactRules::beginContact(b2Contact* contact) {
    PhysicsSprite* a = elementOf(contact->GetFixtureA());
    PhysicsSprite* b = elementOf(contact->GetFixtureB());
    if (!a || !b) return;
    // begin looks for the weapon in its first argument only, so both orders are needed: Box2D does
    // not promise which fixture comes first.
    begin(a, b);
    begin(b, a);
}

void CNContactRules::begin(PhysicsSprite* a, PhysicsSprite* b) {
    switch (a->getKind()) {
        case CNKind::STAB:
            bladeBegins(static_cast<CNWeapon*>(a), b, false);
            break;
        case CNKind::BOOMERANG: {
            auto* dart = static_cast<CNBoomerang*>(a);
            bladeBegins(dart, b, dart->isPenetrating());
            break;
        }
        case CNKind::BOMB:
            bombBegins(static_cast<CNWeapon*>(a), b);
            break;
        default:
            break;
    }
}

void CNContactRules::endContact(b2Contact* contact) {
    // Sensors let things pass through, so leaving one is no rebound.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    // Both fixtures are tried: when two weapons part, each gets a rebound, and surfaceName calls
    // the other weapon "other".
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        PhysicsSprite* sprite = elementOf(fixture);
        if (!sprite || !isWeapon(sprite->getKind())) continue;
        auto* weapon = static_cast<CNWeapon*>(sprite);
        b2Fixture* other =
            fixture == contact->GetFixtureA() ? contact->GetFixtureB() : contact->GetFixtureA();
        weapon->addRebound(surfaceName(elementOf(other)));
        weapon->setSpark(true);
    }
}

// Box2D calls this in each step in which a solid contact is solved, not once per touch. Rules
// reached from here should therefore stand repetition, as setting a flag or zeroing hit points
// does; counting down would not.
void CNContactRules::postSolve(b2Contact* contact) {
    PhysicsSprite* a = elementOf(contact->GetFixtureA());
    PhysicsSprite* b = elementOf(contact->GetFixtureB());
    if (!a || !b) return;
    solve(a, b);
    solve(b, a);
}

void CNContactRules::solve(PhysicsSprite* a, PhysicsSprite* b) {
    const int ka = a->getKind();
    const int kb = b->getKind();
    if ((ka == CNKind::BOOMERANG || ka == CNKind::BOMB || ka == CNKind::STAB) && kb == CNKind::BARRIER) {
        auto* weapon = static_cast<CNWeapon*>(a);
        auto* barrier = static_cast<CNBarrier*>(b);
        // A crate stops darts and bombs, but not a stab.
        if (ka != CNKind::STAB && barrier->isCrate()) weapon->setStopNow(true);
        // Kept even when it does not break: a block that falls after being struck names the weapon.
        CNGameEvents::blameWeapon(barrier, weapon->getEventId());
        if (barrier->isBreakable()) {
            barrier->setHit(true);
            weapon->setSpark(true);
        }
        // Iron-bound wooden blocks ring when struck.
        const int v = barrier->getVariant();
        // Variant 4 rings for any weapon and variant 5 for all but bombs: a dart on wood of
        // variant 5 rings, a bomb on it stays silent.
        const bool rings =
            barrier->getMaterial() == CNBarrierTable::WOOD && (v == 4 || (v == 5 && ka != CNKind::BOMB));
        if (rings) engine::AudioEngine::getInstance()->playEffect("jizhongtiexiang.wav");
        return;
    }
    if (isWeapon(ka) && kb == CNKind::EXPLOSIVE) {
        static_cast<CNExplosive*>(b)->setIgnited(true);
        CNGameEvents::blameWeapon(b, static_cast<CNWeapon*>(a)->getEventId());
        static_cast<CNWeapon*>(a)->setStopNow(true);
        return;
    }
    // Here the weapon is the second element, so this rule is met in the opposite order to the two
    // above.
    if (ka == CNKind::GUN && isWeapon(kb)) {
        auto* weapon = static_cast<CNWeapon*>(b);
        weapon->setStopNow(true);
        weapon->setSpark(true);
        weapon->addRebound("gun");
        CNGameEvents::blameWeapon(a, weapon->getEventId());
        static_cast<CNGun*>(a)->setFire(true);
        return;
    }
    // From here on the first element is a block, and the rules say what it does to the things it
    // lands on or rolls over.
    if (ka != CNKind::BARRIER) return;
    auto* barrier = static_cast<CNBarrier*>(a);
    // What a falling block does is blamed on the block and on what set it moving.
    const auto blameBlock = [barrier](const PhysicsSprite* victim) {
        // The cause starts from what was blamed on the block earlier, which is why solve records
        // the weapon even for a block that stays whole.
        CNGameEvents::Cause c = CNGameEvents::causeOf(barrier, false);
        c.block = barrier->getMaterial();
        CNGameEvents::blame(victim, c);
    };
    switch (kb) {
        case CNKind::COMPANION:
            // A falling block breaks the cage.
            static_cast<CNCompanion*>(b)->setHitPoints(0);
            blameBlock(b);
            break;
        case CNKind::WALL: {
            b2Body* body = barrier->getPhysicsBody();
            // Only wood of variant 3 makes the rolling sound.
            if (!body || barrier->getMaterial() != CNBarrierTable::WOOD || barrier->getVariant() != 3) break;
            const long now = static_cast<long>(engine::Clock::now());
            // The block has to turn faster than 45 degrees and move more than 1 metre per second.
            // Times are whole seconds: after a sound at 100, second 101 is still too early and 102
            // may sound again.
            if (std::fabs(body->GetAngularVelocity()) > b2_pi / 4 && body->GetLinearVelocity().Length() > 1 &&
                now > rollingSoundTime + 1) {
                engine::AudioEngine::getInstance()->playEffect("rolling.mp3");
                rollingSoundTime = now;
            }
            break;
        }
        case CNKind::ENEMY: {
            auto* enemy = static_cast<CNEnemy*>(b);
            // Protection is not asked about, so a block kills even an enemy that weapons cannot
            // harm yet.
            enemy->setHitPoints(0);
            blameBlock(enemy);
            // The shield is thrown straight up, not along a weapon's flight.
            if (hasUnhitShield(enemy)) enemy->getShield()->knockOff(b2Vec2(0, 4), 2 * b2_pi);
            break;
        }
        case CNKind::COVER: {
            auto* cover = static_cast<CNCover*>(b);
            cover->setBroken(true);
            if (CNEnemy* bearer = cover->getEnemy()) bearer->scheduleRemoveProtection();
            break;
        }
        default:
            break;
    }
}
