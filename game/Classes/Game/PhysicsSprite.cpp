/*
 * Keeps the two links that lead from a Box2D body to an element's kind: body to sprite, and sprite
 * to the address of its own kind field. Binding sets the first; the constructor, setKind and
 * initWithImage set the second; kindOfBody follows both. Destroying the body at cleanup ends the
 * chain.
 */
#include "PhysicsSprite.h"

#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNPlaceholder.h"

PhysicsSprite::PhysicsSprite() {
    setUserData(&kind);
}

void PhysicsSprite::setPhysicsBody(b2Body* newBody, bool asUserData) {
    body = newBody;
    if (body) body->GetUserData().pointer = asUserData ? reinterpret_cast<uintptr_t>(this) : 0;
}

void PhysicsSprite::destroyPhysicsBody() {
    if (!body) return;
    b2World* world = body->GetWorld();
    // Box2D forbids destroying bodies while the world is stepping. The body then stays bound, so a
    // later call can still destroy it.
    if (world->IsLocked()) return;
    world->DestroyBody(body);
    body = nullptr;
}

void PhysicsSprite::setKind(int kindCode) {
    kind = kindCode;
    setUserData(&kind);
}

PhysicsSprite* PhysicsSprite::spriteOfBody(const b2Body* b) {
    if (!b) return nullptr;
    return reinterpret_cast<PhysicsSprite*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

int PhysicsSprite::kindOfBody(const b2Body* b) {
    const PhysicsSprite* sprite = spriteOfBody(b);
    if (!sprite || !sprite->getUserData()) return -1;
    return *static_cast<const int*>(sprite->getUserData());
}

void PhysicsSprite::syncWithBody() {
    if (!body) return;
    setPosition(CNConvertToScene(body->GetPosition()));
    setRotation(body->GetAngle() * CN_RAD_TO_SPRITE_DEG);
}

bool PhysicsSprite::initWithImage(const std::string& name, const engine::Size& placeholderSize) {
    const bool ok = CNPlaceholder::initSprite(this, name, placeholderSize);
    // Sprite initialisation may reset the node's user data; the kind must stay reachable.
    setUserData(&kind);
    return ok;
}

void PhysicsSprite::cleanup() {
    destroyPhysicsBody();
    Sprite::cleanup();
}
