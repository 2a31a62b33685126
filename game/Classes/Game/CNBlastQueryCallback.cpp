/*
 * Applies one explosion to the fixtures a Box2D area query reports. ReportFixture drops those that
 * do not count, measures the distance from the blast centre to the body's centre of mass, lets
 * hitElement change the game state by kind and then pushes the body. It returns true in every
 * case, so the query goes on to the end.
 */
#include "CNBlastQueryCallback.h"

#include "CNBarrier.h"
#include "CNCompanion.h"
#include "CNCover.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "CNShield.h"
#include "engine/core/Random.h"

namespace {

float randomSide() {
    return engine::Random::shared()->nextInt(0, 1) ? 1.0f : -1.0f;
}

// Box2D leaves a vector of almost no length unchanged, so a body right at the centre gets next to
// no push.
b2Vec2 unitOrAsIs(b2Vec2 v) {
    v.Normalize();
    return v;
}

}  // namespace

bool CNBlastQueryCallback::ReportFixture(b2Fixture* fixture) {
    // An element's sensor shares its body with a solid fixture; skipping sensors keeps the body
    // from being hit twice.
    if (fixture->IsSensor()) return true;
    b2Body* body = fixture->GetBody();
    const int kind = PhysicsSprite::kindOfBody(body);
    // Darts and bombs ride out explosions (a stab does not).
    if (kind == CNKind::BOOMERANG || kind == CNKind::BOMB) return true;
    const b2Vec2 toBody = body->GetWorldCenter() - center;
    const float d = toBody.Length();
    if (d >= radius) return true;
    // With force 8 and radius 2, a body 0.5 away gets 8 * (1 - 0.25) = 6, and one at 1.5 gets 2.
    const float magnitude = force * (1 - d / radius);
    const b2Vec2 away = unitOrAsIs(toBody);
    hitElement(body, away);
    // Box2D applies impulses to dynamic bodies only, so static ones such as glass are marked hit
    // but stay put.
    body->ApplyLinearImpulse(magnitude * away, body->GetWorldCenter(), true);
    return true;
}

void CNBlastQueryCallback::hitElement(b2Body* body, const b2Vec2& away) {
    PhysicsSprite* sprite = PhysicsSprite::spriteOfBody(body);
    if (!sprite) return;
    switch (sprite->getKind()) {
        case CNKind::BARRIER: {
            auto* barrier = static_cast<CNBarrier*>(sprite);
            if (barrier->isBreakable()) barrier->setHit(true);
            CNGameEvents::blameBlast(barrier);
            // Adds between half a turn and a whole turn per second, either way round.
            const float spin = randomSide() * (b2_pi + engine::Random::shared()->nextFloat01() * b2_pi);
            body->SetAngularVelocity(body->GetAngularVelocity() + spin);
            break;
        }
        case CNKind::COMPANION:
            static_cast<CNCompanion*>(sprite)->setHitPoints(0);
            CNGameEvents::blameBlast(sprite);
            break;
        case CNKind::EXPLOSIVE: {
            auto* explosive = static_cast<CNExplosive*>(sprite);
            explosive->setIgnited(true);
            CNGameEvents::blameBlast(explosive);
            // Ten frames later, so explosives set each other off in a chain.
            explosive->setFuse(10);
            break;
        }
        case CNKind::ENEMY: {
            auto* enemy = static_cast<CNEnemy*>(sprite);
            enemy->setHitPoints(0);
            CNGameEvents::blameBlast(enemy);
            CNShield* shield = enemy->getShield();
            if (enemy->getEnemyKind() == 2 && enemy->getArmour() > 1 && shield && !shield->isHit() &&
                shield->getPhysicsBody()) {
                // A shield inside the radius is reached by the query itself.
                const float shieldDistance = (shield->getPhysicsBody()->GetWorldCenter() - center).Length();
                if (shieldDistance >= radius) shield->knockOff(8 * away, 2 * b2_pi);
            }
            break;
        }
        case CNKind::SHIELD: {
            auto* shield = static_cast<CNShield*>(sprite);
            // A shield already hit is not set spinning again and no longer passes the blast on to
            // its bearer.
            if (shield->isHit()) break;
            shield->setHit(true);
            body->SetGravityScale(1);
            body->SetAngularVelocity(randomSide() * 2 * b2_pi);
            CNEnemy* bearer = shield->getEnemy();
            if (bearer && bearer->getPhysicsBody()) {
                b2Body* bearerBody = bearer->getPhysicsBody();
                // A bearer inside the radius gets its own call from the query; one outside dies
                // with its shield here.
                if ((bearerBody->GetWorldCenter() - center).Length() >= radius) {
                    bearer->setHitPoints(0);
                    CNGameEvents::blameBlast(bearer);
                    bearerBody->ApplyLinearImpulse(10 * away, bearerBody->GetWorldCenter(), true);
                }
            }
            break;
        }
        case CNKind::COVER:
            static_cast<CNCover*>(sprite)->setBroken(true);
            break;
        default:
            break;
    }
}
