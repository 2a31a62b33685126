/*
 * Creates Box2D bodies with their fixtures for the game's elements. The create methods share small
 * helpers for the body and its fixtures, while darts, bombs and stabs go through createWeapon. A
 * solid fixture carries the collisions; a sensor of the same outline reports contacts without
 * pushing. Table indices are checked before a body is made, so a refused piece leaves nothing
 * behind in the world.
 */
#include "CNBodyFactory.h"

#include "CNBarrierTable.h"
#include "CNPhysicsConstants.h"

namespace {

constexpr float kRotaryLength[4] = {84, 105, 122, 141};
constexpr float kRotaryThickness = 11;

struct EnemyBox {
    float width, height, offsetY;  // points
};
// Indexed by enemy type. The negative offset lowers the box below the sprite's position: type 0
// reaches from 28 points below it to 8 above.
constexpr EnemyBox kEnemyBoxes[4] = {{16, 36, -10}, {16, 36, -10}, {24, 24, -6}, {18, 32, -8}};

b2Vec2 pointsToMetres(float x, float y) {
    return b2Vec2(x / CN_PTM_RATIO, y / CN_PTM_RATIO);
}

}  // namespace

b2Body* CNBodyFactory::createBody(b2World& world, b2BodyType type, const b2Vec2& position, float angle) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.angle = angle;
    return world.CreateBody(&def);
}

// Two fixtures collide only when each one's mask accepts the other's category, so a change to one
// mask must be checked against the categories of its partners.
b2Fixture* CNBodyFactory::addSolid(b2Body* body, const CNShapeOutline& outline, float density, float friction,
                                   float restitution, uint16 category, uint16 mask) {
    b2FixtureDef def;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    return outline.attach(body, def);
}

// A sensor's density counts towards the body's mass like a solid's; the default of 0 keeps it
// weightless.
b2Fixture* CNBodyFactory::addSensor(b2Body* body, const CNShapeOutline& outline, uint16 category, uint16 mask,
                                    float density) {
    b2FixtureDef def;
    def.isSensor = true;
    def.density = density;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    return outline.attach(body, def);
}

// The wall keeps Box2D's default filter, category 1 and a mask of all bits, so whether an element
// is stopped depends on that element's own mask.
b2Body* CNBodyFactory::createWall(b2World& world, float offsetX, float offsetY) {
    b2Body* body = createBody(world, b2_staticBody, b2Vec2(0, 0));
    const b2Vec2 corners[4] = {
        pointsToMetres(kWallLeft + offsetX, kWallBottom + offsetY),
        pointsToMetres(kWallRight + offsetX, kWallBottom + offsetY),
        pointsToMetres(kWallRight + offsetX, kWallTop + offsetY),
        pointsToMetres(kWallLeft + offsetX, kWallTop + offsetY),
    };
    for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        // The modulo joins the last corner to the first and closes the loop; two-sided edges stop
        // bodies coming from either side.
        edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
        body->CreateFixture(&edge, 0);
    }
    return body;
}

// Terrain also keeps the default filter. Density can be 0 because a static body has no use for
// mass.
b2Body* CNBodyFactory::createTerrain(b2World& world, const b2Vec2& position, float angle,
                                     const CNShapeOutline& outline) {
    b2Body* body = createBody(world, b2_staticBody, position, angle);
    b2FixtureDef def;
    def.density = 0;
    outline.attach(body, def);
    return body;
}

b2Body* CNBodyFactory::createBarrier(b2World& world, const b2Vec2& position, float angle, int material,
                                     int variant) {
    const CNBarrierTable::MaterialInfo* info = CNBarrierTable::materialInfo(material);
    if (!info || !CNBarrierTable::row(material, variant)) return nullptr;
    b2BodyDef def;
    def.type = info->isStatic ? b2_staticBody : b2_dynamicBody;
    def.position = position;
    def.angle = angle;
    if (!info->isStatic) def.angularDamping = 0.6f;
    // The small wooden blocks fly fast when struck; continuous collision keeps them inside.
    def.bullet = material == CNBarrierTable::WOOD && (variant == 6 || variant == 7);
    b2Body* body = world.CreateBody(&def);
    const CNShapeOutline outline = CNBarrierTable::outline(material, variant);
    // Glass lets weapons through: they meet it only through the sensor.
    const uint16 mask = material == CNBarrierTable::GLASS ? CNCategory::NOT_WEAPON : CNCategory::ALL;
    addSolid(body, outline, info->density, info->friction, info->restitution, CNCategory::BARRIER, mask);
    // The sensor has the full mask, so a weapon that passes through glass is still reported as
    // touching it.
    addSensor(body, outline, CNCategory::SCENERY, CNCategory::ALL);
    // A row without area leaves a dynamic body massless, hanging where it was put; the game was made
    // for a world that gives it a mass of 1 and no turning, so it falls and slides like a point.
    if (body->GetType() == b2_dynamicBody && body->GetMass() <= 0) {
        b2MassData mass;
        mass.mass = 1;
        mass.center.SetZero();
        mass.I = 0;
        body->SetMassData(&mass);
    }
    return body;
}

float CNBodyFactory::rotaryBoardLength(int size) {
    return size >= 0 && size < 4 ? kRotaryLength[size] : 0;
}

CNShapeOutline CNBodyFactory::rotaryBoardOutline(int size) {
    if (size < 0 || size >= 4) return {};
    return CNShapeOutline::box(kRotaryLength[size] / 2 / CN_PTM_RATIO, kRotaryThickness / 2 / CN_PTM_RATIO);
}

b2Body* CNBodyFactory::createRotaryBoard(b2World& world, const b2Vec2& position, int size, int direction) {
    const CNShapeOutline outline = rotaryBoardOutline(size);
    if (!outline.isValid()) return nullptr;
    b2Body* body = createBody(world, b2_kinematicBody, position);
    // 45 degrees a second, a full turn in 8 seconds. Collisions do not slow a kinematic body, so
    // the speed needs setting just once.
    body->SetAngularVelocity(direction != 0 ? -b2_pi / 4 : b2_pi / 4);
    addSolid(body, outline, 0, 0.2f, 0, CNCategory::ROTARY, CNCategory::ALL);
    return body;
}

// The two masks split the work: the solid fixture ignores weapons, and the sensor reports only
// them.
b2Body* CNBodyFactory::createCage(b2World& world, const b2Vec2& position) {
    b2Body* body = createBody(world, b2_staticBody, position);
    const CNShapeOutline outline = CNShapeOutline::box(kCageHalfExtent, kCageHalfExtent);
    addSolid(body, outline, 0, 0.2f, 0, CNCategory::CAGE, CNCategory::NOT_WEAPON);
    addSensor(body, outline, CNCategory::CAGE, CNCategory::WEAPON);
    return body;
}

// Unlike the cage, the solid fixture accepts weapons too, so one that hits it can both bounce and
// touch the sensor.
b2Body* CNBodyFactory::createExplosive(b2World& world, const b2Vec2& position) {
    b2Body* body = createBody(world, b2_staticBody, position);
    const CNShapeOutline outline = CNShapeOutline::box(kCageHalfExtent, kCageHalfExtent);
    addSolid(body, outline, 0, 0.2f, 0, CNCategory::EXPLOSIVE, CNCategory::ALL);
    addSensor(body, outline, CNCategory::SCENERY, CNCategory::WEAPON);
    return body;
}

b2Body* CNBodyFactory::createGun(b2World& world, const b2Vec2& position, float angle) {
    b2Body* body = createBody(world, b2_staticBody, position, angle);
    addSolid(body, CNShapeOutline::box(0.46875f, 0.25f), 0, 0.2f, 0, CNCategory::SCENERY, CNCategory::ALL);
    return body;
}

// Its restitution of 0.6 is a lower limit, as Box2D takes the larger of the two values when
// fixtures meet: a barrier with 0.4 still rebounds at 0.6.
b2Body* CNBodyFactory::createCover(b2World& world, const b2Vec2& position) {
    b2Body* body = createBody(world, b2_staticBody, position);
    const CNShapeOutline outline = CNShapeOutline::circle(kCoverRadius);
    // Only falling barriers are stopped by the bubble; weapons meet its sensor.
    addSolid(body, outline, 0, 0.2f, 0.6f, CNCategory::COVER, CNCategory::BARRIER);
    addSensor(body, outline, CNCategory::SCENERY, CNCategory::ALL);
    return body;
}

// The box lies 16 points to one side of the body's origin and 14 below it, so a knocked-off shield
// turns round a point away from its own position.
CNShapeOutline CNBodyFactory::shieldOutline(int direction) {
    const float side = direction == 3 ? 16.0f : -16.0f;
    return CNShapeOutline::box(0.15625f, 0.4375f, pointsToMetres(side, -14));
}

b2Body* CNBodyFactory::createShield(b2World& world, const b2Vec2& position, int direction) {
    b2Body* body = createBody(world, b2_dynamicBody, position);
    // Held in place until knocked off; then it falls.
    body->SetGravityScale(0);
    const CNShapeOutline outline = shieldOutline(direction);
    addSolid(body, outline, 4, 0.6f, 0.2f, CNCategory::SHIELD, CNCategory::SCENERY);
    addSensor(body, outline, CNCategory::SCENERY, CNCategory::ALL, 4);
    return body;
}

CNShapeOutline CNBodyFactory::enemyOutline(int enemyType) {
    if (enemyType < 0 || enemyType >= 4) return {};
    const EnemyBox& b = kEnemyBoxes[enemyType];
    return CNShapeOutline::box(b.width / 2 / CN_PTM_RATIO, b.height / 2 / CN_PTM_RATIO,
                               pointsToMetres(0, b.offsetY));
}

b2Body* CNBodyFactory::createEnemy(b2World& world, const b2Vec2& position, int enemyType) {
    const CNShapeOutline outline = enemyOutline(enemyType);
    if (!outline.isValid()) return nullptr;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.fixedRotation = true;
    def.gravityScale = 0;  // enemies stand or patrol in the air until they die
    b2Body* body = world.CreateBody(&def);
    addSolid(body, outline, kEnemyDensity, 0.2f, 0.2f, CNCategory::ENEMY, CNCategory::ENEMY_MASK);
    // The sensor adds the same mass again, doubling the enemy's weight; without it a blast would
    // push the enemy twice as fast.
    addSensor(body, outline, CNCategory::SCENERY, CNCategory::ALL, kEnemyDensity);
    return body;
}

// Friction 0 makes the combined friction of a contact 0, and a restitution near 1 outweighs a
// lower one on the surface, so a weapon rebounds from a fixed surface at almost full speed.
b2Body* CNBodyFactory::createWeapon(b2World& world, const b2Vec2& position, const b2Vec2& velocity,
                                    float density, float restitution, float gravityScale, bool bullet) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.bullet = bullet;
    def.gravityScale = gravityScale;
    def.linearVelocity = velocity;
    b2Body* body = world.CreateBody(&def);
    // Weapons never meet each other: same category, masked out.
    addSolid(body, CNShapeOutline::circle(kWeaponRadius), density, 0, restitution, CNCategory::WEAPON,
             CNCategory::NOT_WEAPON);
    return body;
}

b2Body* CNBodyFactory::createDart(b2World& world, const b2Vec2& position, const b2Vec2& velocity) {
    // A bullet so that it cannot tunnel through thin walls at 15 m/s.
    return createWeapon(world, position, velocity, 10, 1.0f, 0, true);
}

// A shell has gravity scale 0 and flies straight; a thrown bomb falls with scale 1. Neither is a
// bullet, unlike the dart.
b2Body* CNBodyFactory::createBomb(b2World& world, const b2Vec2& position, const b2Vec2& velocity, bool shell,
                                  float angularVelocity) {
    b2Body* body = createWeapon(world, position, velocity, 1, 1.0f, shell ? 0.0f : 1.0f, false);
    if (!shell) body->SetAngularVelocity(angularVelocity);
    return body;
}

// Falls like a thrown bomb but has ten times the density, so it strikes harder at the same speed.
b2Body* CNBodyFactory::createStab(b2World& world, const b2Vec2& position, const b2Vec2& velocity) {
    return createWeapon(world, position, velocity, 10, 0.999f, 1, false);
}
