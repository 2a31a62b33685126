// Makes the Box2D body of every level element: body type and options, outline, material and
// collision filter of its solid fixture and, where the element has one, its sensor fixture.
// Positions are in metres, angles in radians (counter-clockwise); the caller binds the body to
// its sprite. Nothing here knows about nodes, so the physics can be checked on a bare world.
#pragma once

#include <box2d/box2d.h>

#include "CNShapeOutline.h"

class CNBodyFactory {
public:
    // Playfield corners in points (before the screen offsets): x 10..470, y 35..310.
    static constexpr float kWallLeft = 10, kWallRight = 470, kWallBottom = 35, kWallTop = 310;
    static constexpr float kWeaponRadius = 0.125f;
    static constexpr float kCageHalfExtent = 0.546875f;
    static constexpr float kCoverRadius = 0.9375f;
    static constexpr float kEnemyDensity = 4;

    // Static body at the origin with four edges round the playfield (offsets in points).
    static b2Body* createWall(b2World& world, float offsetX, float offsetY);
    static b2Body* createTerrain(b2World& world, const b2Vec2& position, float angle,
                                 const CNShapeOutline& outline);
    // Null for a piece outside the barrier table.
    static b2Body* createBarrier(b2World& world, const b2Vec2& position, float angle, int material,
                                 int variant);
    // Size 0..3; direction 0 turns counter-clockwise, anything else clockwise. Null for another size.
    static b2Body* createRotaryBoard(b2World& world, const b2Vec2& position, int size, int direction);
    static b2Body* createCage(b2World& world, const b2Vec2& position);
    static b2Body* createExplosive(b2World& world, const b2Vec2& position);
    static b2Body* createGun(b2World& world, const b2Vec2& position, float angle);
    // At the cover's own position (the caller puts it below its enemy).
    static b2Body* createCover(b2World& world, const b2Vec2& position);
    // direction 3 holds the shield on the right of its bearer, any other on the left.
    static b2Body* createShield(b2World& world, const b2Vec2& position, int direction);
    // enemyType is the level-file type 0..3; null for another type.
    static b2Body* createEnemy(b2World& world, const b2Vec2& position, int enemyType);
    static b2Body* createDart(b2World& world, const b2Vec2& position, const b2Vec2& velocity);
    // Thrown bomb (gravity, spin) or gun shell (straight, no spin).
    static b2Body* createBomb(b2World& world, const b2Vec2& position, const b2Vec2& velocity, bool shell,
                              float angularVelocity);
    static b2Body* createStab(b2World& world, const b2Vec2& position, const b2Vec2& velocity);

    // Outlines by table, in metres (empty outside the table).
    static CNShapeOutline rotaryBoardOutline(int size);
    static CNShapeOutline enemyOutline(int enemyType);
    static CNShapeOutline shieldOutline(int direction);
    static float rotaryBoardLength(int size);

private:
    static b2Body* createBody(b2World& world, b2BodyType type, const b2Vec2& position, float angle = 0);
    static b2Fixture* addSolid(b2Body* body, const CNShapeOutline& outline, float density, float friction,
                               float restitution, uint16 category, uint16 mask);
    static b2Fixture* addSensor(b2Body* body, const CNShapeOutline& outline, uint16 category, uint16 mask,
                                float density = 0);
    static b2Body* createWeapon(b2World& world, const b2Vec2& position, const b2Vec2& velocity, float density,
                                float restitution, float gravityScale, bool bullet);
};
