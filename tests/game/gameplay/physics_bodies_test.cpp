// The physics side of the level elements on a bare world: conversions and angle signs, the terrain
// outlines, and the collision filter table as a weapon meets every element.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>

#include "CNBarrierTable.h"
#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNLevelFile.h"
#include "CNPhysicsConstants.h"
#include "CNTerrainTable.h"

namespace {

// Compares in metres with a small tolerance, as the conversions divide floats. Failures are
// reported at these lines, so callers that loop add a trace to tell the cases apart.
void expectVec(const b2Vec2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
}

// One metre is 32 points: 10 / 32 = 0.3125 and 35 / 32 = 1.09375. The way back multiplies by 32.
TEST(Conversions, PointsAndMetres) {
    expectVec(CNConvertToPhysics(engine::Vec2(10, 35)), 0.3125f, 1.09375f);
    expectVec(CNConvertToPhysics(engine::Vec2(470, 310)), 14.6875f, 9.6875f);
    expectVec(CNConvertToPhysics(engine::Vec2(32, 64)), 1, 2);
    const engine::Vec2 back = CNConvertToScene(b2Vec2(1, 2));
    EXPECT_FLOAT_EQ(back.x, 32);
    EXPECT_FLOAT_EQ(back.y, 64);
}

TEST(Conversions, AngleSigns) {
    // Screen angles turn clockwise, body angles counter-clockwise.
    EXPECT_NEAR(45 * CN_DEG_TO_BODY_RAD, -b2_pi / 4, 1e-6f);
    // Both factors carry the minus sign, so turning a screen angle into a body angle and back
    // gives the same angle again.
    EXPECT_NEAR(-90 * CN_DEG_TO_BODY_RAD, b2_pi / 2, 1e-6f);
    EXPECT_NEAR((-b2_pi / 4) * CN_RAD_TO_SPRITE_DEG, 45, 1e-4f);
}

// s is half of the 20 point side in metres, 0.3125. The right angle lies lower left for
// orientation 1, lower right for 2, upper left for 3 and upper right for 4. Corners are compared
// by index, so their order, counter-clockwise in each case, counts too.
TEST(TerrainTable, TrianglesByOrientation) {
    const float s = 20.0f / 2 / 32;
    const struct {
        int orientation;
        b2Vec2 corners[3];
    } cases[] = {
        {1, {{-s, -s}, {s, -s}, {-s, s}}},
        {2, {{-s, -s}, {s, -s}, {s, s}}},
        {3, {{-s, -s}, {s, s}, {-s, s}}},
        {4, {{-s, s}, {s, -s}, {s, s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const CNShapeOutline outline = CNTerrainTable::triangle(20, c.orientation);
        ASSERT_EQ(outline.type, CNShapeOutline::Type::POLYGON);
        ASSERT_EQ(outline.vertexCount, 3);
        for (int i = 0; i < 3; ++i) expectVec(outline.vertices[i], c.corners[i].x, c.corners[i].y);
    }
    // The two triangle variants of the level codes.
    expectVec(CNTerrainTable::outline(CNTerrainTable::TRIANGLE, 0, b2Vec2(20, 20)).vertices[2], -s, s);
    // The third corner tells the two variants apart: upper left for variant 0, upper right for
    // variant 1.
    expectVec(CNTerrainTable::outline(CNTerrainTable::TRIANGLE, 1, b2Vec2(20, 20)).vertices[2], s, s);
}

// Corners are given in points from the picture's lower left corner, and half the picture size is
// taken off to centre them on the body. The outline therefore depends on the picture size passed
// in.
TEST(TerrainTable, SlopesAreMeasuredFromThePicturesCorner) {
    // Variant 0 on its 30 x 38 picture: (2, 16) - (15, 19) = (-13, -3) points.
    const CNShapeOutline slope = CNTerrainTable::outline(CNTerrainTable::SLOPE, 0, b2Vec2(30, 38));
    ASSERT_EQ(slope.vertexCount, 4);
    expectVec(slope.vertices[0], -13.0f / 32, -3.0f / 32);
    // The same sum for the last corner: (2, 36) - (15, 19) = (-13, 17).
    expectVec(slope.vertices[3], -13.0f / 32, 17.0f / 32);
    // Variant 7's far corner on its 72 x 68 picture.
    const CNShapeOutline last = CNTerrainTable::outline(CNTerrainTable::SLOPE, 7, b2Vec2(72, 68));
    // Half of 72 x 68 is (36, 34), so the corner (68, 64) becomes (32, 30) points, or (1, 0.9375)
    // metres.
    expectVec(last.vertices[2], (68 - 36.0f) / 32, (64 - 34.0f) / 32);
}

TEST(TerrainTable, CirclesRectanglesAndTheirLimits) {
    // Circles and rectangles ignore the picture size, which is why zero can be passed here.
    EXPECT_FLOAT_EQ(CNTerrainTable::outline(0, 1, b2Vec2(0, 0)).radius, 38.0f / 32);
    const CNShapeOutline box = CNTerrainTable::outline(1, 13, b2Vec2(0, 0));
    expectVec(box.halfExtents, 76.0f / 2 / 32, 20.0f / 2 / 32);
    // A shape or variant outside the table, negative ones included, gives an invalid outline,
    // which callers have to check before building a body.
    EXPECT_FALSE(CNTerrainTable::outline(0, 2, b2Vec2(0, 0)).isValid());
    EXPECT_FALSE(CNTerrainTable::outline(1, 15, b2Vec2(0, 0)).isValid());
    EXPECT_FALSE(CNTerrainTable::outline(3, -1, b2Vec2(0, 0)).isValid());
    EXPECT_FALSE(CNTerrainTable::outline(4, 0, b2Vec2(0, 0)).isValid());
    // Variants count from 0 but picture files from 1, so variant 4 is slope5.
    EXPECT_EQ(CNTerrainTable::imageName("terrain/terrain2", 3, 4), "terrain/terrain2_slope5.png");
    EXPECT_EQ(CNTerrainTable::imagePrefix(4), "");
}

TEST(BarrierTable, RowsAndEmptyRows) {
    const CNBarrierTable::Row* crate = CNBarrierTable::row(CNBarrierTable::WOOD, 2);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->breakable && crate->crate);
    EXPECT_FALSE(CNBarrierTable::row(CNBarrierTable::STONE, 0)->breakable);
    // Unused rows are circles of size 0, still buildable.
    const CNShapeOutline empty = CNBarrierTable::outline(CNBarrierTable::IRON, 0);
    EXPECT_EQ(empty.type, CNShapeOutline::Type::CIRCLE);
    EXPECT_EQ(empty.radius, 0);
    // Beyond the table there is no row at all, unlike the unused rows above, which exist and have
    // size 0. Callers must tell null from empty.
    EXPECT_EQ(CNBarrierTable::row(CNBarrierTable::GLASS, 8), nullptr);
    EXPECT_EQ(CNBarrierTable::row(4, 0), nullptr);
    EXPECT_EQ(CNBarrierTable::imageName(CNBarrierTable::STONE, 2), "barrier/stone3.png");
}

// These rows have no area, so their shape gives no mass of its own. The body must still be dynamic
// and fall.
TEST(BarrierTable, ABarrierWithoutAreaWeighsOneAndDoesNotTurn) {
    b2World world(b2Vec2(0, -10));
    const struct {
        int material;
        int variant;
    } rows[] = {{CNBarrierTable::STONE, 5}, {CNBarrierTable::IRON, 0}, {CNBarrierTable::IRON, 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.material * 10 + r.variant);
        b2Body* body = CNBodyFactory::createBarrier(world, b2Vec2(5, 5), 0, r.material, r.variant);
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->GetMass(), 1);
        EXPECT_FLOAT_EQ(body->GetInertia(), 0);
        // Box2D multiplies the impulse by the inverse inertia, which is 0 here, so no spin
        // results.
        body->ApplyAngularImpulse(1, true);
        // Half a second of free fall at -10 covers about 1.25 m, so the limit of 4.9 is passed by
        // a wide margin.
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60, 8, 3);
        EXPECT_LT(body->GetPosition().y, 4.9f);  // it falls
        EXPECT_FLOAT_EQ(body->GetAngle(), 0);
        // The next barrier starts at the same point, so the old one must be out of the way.
        world.DestroyBody(body);
    }
    // A barrier with area keeps the mass of its shape.
    b2Body* stone = CNBodyFactory::createBarrier(world, b2Vec2(5, 5), 0, CNBarrierTable::STONE, 0);
    // Mass is density times area: 4 x 0.46875 x 2.5 = 4.6875 for a stone of 15 x 80 points.
    EXPECT_NEAR(stone->GetMass(), 4 * (15.0f / 32) * (80.0f / 32), 1e-4f);
}

// Guards the level files rather than the code: a level that names a barrier row without area fails
// here with its file name and barrier digits.
TEST(BarrierTable, NoShippedLevelUsesARowWithoutArea) {
    for (const auto& item : std::filesystem::directory_iterator(VEXMOOR_SOURCE_DIR "/content/levels")) {
        if (item.path().extension() != ".plist") continue;
        const CNLevelFile file = CNLevelFile::read(item.path().string());
        // A file that could not be read would have no entries and slip through the loop below, so
        // it has to fail here.
        ASSERT_TRUE(file.hasElements()) << item.path();
        for (const CNLevelFile::Entry& entry : file.getEntries()) {
            if (entry.code.type() != CNLevelCode::BARRIER) continue;
            // Digits count from 0; the first two hold the element type, so material and variant
            // are the third and fourth.
            const int material = entry.code.digit(2), variant = entry.code.digit(3);
            const b2Vec2 size = CNBarrierTable::pictureSize(material, variant);
            // The product is 0 as soon as either side is 0.
            EXPECT_GT(size.x * size.y, 0)
                << item.path().filename() << " uses barrier " << material << variant;
        }
    }
}

// How a weapon's fixture meets a body: solid contact, sensor contact only, or nothing.
enum class Meets { IGNORES, SENSES, COLLIDES };

// Applies Box2D's mask rule by hand: each side's mask must accept the other's category. One solid
// pair decides for COLLIDES at once; a pair with a sensor only raises the result to SENSES, as a
// later fixture may still be solid. Group indexes are not looked at.
Meets relation(const b2Fixture* weapon, const b2Body* body) {
    Meets best = Meets::IGNORES;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Filter& a = weapon->GetFilterData();
        const b2Filter& b = f->GetFilterData();
        const bool passes = (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
        if (!passes) continue;
        if (!f->IsSensor() && !weapon->IsSensor()) return Meets::COLLIDES;
        best = Meets::SENSES;
    }
    return best;
}

// All bodies may share one point because the world is never stepped; only the filter data is
// compared. A new kind of element needs a row here.
TEST(CollisionFilters, AWeaponAgainstEveryCategory) {
    b2World world(b2Vec2(0, -10));
    const b2Vec2 at(5, 5);
    b2Body* dart = CNBodyFactory::createDart(world, at, b2Vec2(15, 0));
    const b2Fixture* weapon = dart->GetFixtureList();
    const struct {
        const char* what;
        b2Body* body;
        Meets expected;
    } cases[] = {
        {"wall", CNBodyFactory::createWall(world, 0, 0), Meets::COLLIDES},
        {"terrain", CNBodyFactory::createTerrain(world, at, 0, CNTerrainTable::outline(1, 0, b2Vec2(0, 0))),
         Meets::COLLIDES},
        {"gun", CNBodyFactory::createGun(world, at, 0), Meets::COLLIDES},
        {"glass", CNBodyFactory::createBarrier(world, at, 0, CNBarrierTable::GLASS, 0), Meets::SENSES},
        {"wood", CNBodyFactory::createBarrier(world, at, 0, CNBarrierTable::WOOD, 0), Meets::COLLIDES},
        {"stone", CNBodyFactory::createBarrier(world, at, 0, CNBarrierTable::STONE, 0), Meets::COLLIDES},
        {"cage", CNBodyFactory::createCage(world, at), Meets::SENSES},
        {"enemy", CNBodyFactory::createEnemy(world, at, 0), Meets::SENSES},
        {"shield", CNBodyFactory::createShield(world, at, 3), Meets::SENSES},
        {"cover", CNBodyFactory::createCover(world, at), Meets::SENSES},
        {"rotary board", CNBodyFactory::createRotaryBoard(world, at, 0, 1), Meets::COLLIDES},
        {"explosive", CNBodyFactory::createExplosive(world, at), Meets::COLLIDES},
        {"another dart", CNBodyFactory::createDart(world, at, b2Vec2(0, 0)), Meets::IGNORES},
        {"bomb", CNBodyFactory::createBomb(world, at, b2Vec2(0, 0), false, 1), Meets::IGNORES},
        {"stab", CNBodyFactory::createStab(world, at, b2Vec2(0, 0)), Meets::IGNORES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.body, nullptr);
        EXPECT_EQ(relation(weapon, c.body), c.expected);
    }
}

TEST(CollisionFilters, EnemiesCoversAndShieldsMeetOnlyWhatTheyShould) {
    b2World world(b2Vec2(0, -10));
    const b2Vec2 at(5, 5);
    b2Body* enemy = CNBodyFactory::createEnemy(world, at, 2);
    // The enemy carries a sensor beside its solid fixture. The solid one is picked whichever comes
    // first in the list, since with a sensor relation() could never return COLLIDES.
    const b2Fixture* enemySolid =
        enemy->GetFixtureList()->IsSensor() ? enemy->GetFixtureList()->GetNext() : enemy->GetFixtureList();
    EXPECT_EQ(relation(enemySolid, CNBodyFactory::createCage(world, at)), Meets::IGNORES);
    // The solid fixtures of two enemies must not stop each other, so only the other enemy's sensor
    // is met.
    EXPECT_EQ(relation(enemySolid, CNBodyFactory::createEnemy(world, at, 0)), Meets::SENSES);
    EXPECT_EQ(relation(enemySolid, CNBodyFactory::createRotaryBoard(world, at, 1, 0)), Meets::IGNORES);
    EXPECT_EQ(relation(enemySolid, CNBodyFactory::createWall(world, 0, 0)), Meets::COLLIDES);

    b2Body* cover = CNBodyFactory::createCover(world, at);
    // Picked like the enemy's, so that COLLIDES is possible for the barrier below.
    const b2Fixture* coverSolid =
        cover->GetFixtureList()->IsSensor() ? cover->GetFixtureList()->GetNext() : cover->GetFixtureList();
    EXPECT_EQ(relation(coverSolid, CNBodyFactory::createBarrier(world, at, 0, CNBarrierTable::WOOD, 1)),
              Meets::COLLIDES);
    // Covers stop only barriers.
    EXPECT_EQ(relation(coverSolid, CNBodyFactory::createWall(world, 0, 0)), Meets::IGNORES);
}

TEST(Bodies, OptionsOfTheTable) {
    b2World world(b2Vec2(0, -10));
    b2Body* dart = CNBodyFactory::createDart(world, b2Vec2(1, 1), b2Vec2(15, 0));
    // A bullet body is swept along its path, so a fast dart does not jump over thin moving bodies
    // between two steps. No gravity and a restitution of 1 give it straight flight and a full
    // bounce.
    EXPECT_TRUE(dart->IsBullet());
    EXPECT_EQ(dart->GetGravityScale(), 0);
    EXPECT_FLOAT_EQ(dart->GetFixtureList()->GetRestitution(), 1);

    b2Body* glass = CNBodyFactory::createBarrier(world, b2Vec2(1, 1), 0, CNBarrierTable::GLASS, 1);
    EXPECT_EQ(glass->GetType(), b2_staticBody);
    b2Body* small = CNBodyFactory::createBarrier(world, b2Vec2(1, 1), 0, CNBarrierTable::WOOD, 6);
    EXPECT_EQ(small->GetType(), b2_dynamicBody);
    EXPECT_TRUE(small->IsBullet());
    EXPECT_FLOAT_EQ(small->GetAngularDamping(), 0.6f);

    // Direction 1 turns clockwise, which is negative for a body, and 0 the other way. At 45
    // degrees a second a full turn takes 8 s.
    EXPECT_FLOAT_EQ(CNBodyFactory::createRotaryBoard(world, b2Vec2(1, 1), 3, 1)->GetAngularVelocity(),
                    -b2_pi / 4);
    EXPECT_FLOAT_EQ(CNBodyFactory::createRotaryBoard(world, b2Vec2(1, 1), 3, 0)->GetAngularVelocity(),
                    b2_pi / 4);
    // Size 3 is built above and size 4 is refused with null, so the result must be checked for
    // sizes read from a file.
    EXPECT_EQ(CNBodyFactory::createRotaryBoard(world, b2Vec2(1, 1), 4, 0), nullptr);

    b2Body* enemy = CNBodyFactory::createEnemy(world, b2Vec2(1, 1), 0);
    EXPECT_TRUE(enemy->IsFixedRotation());
    EXPECT_EQ(enemy->GetGravityScale(), 0);
    // An unknown enemy kind gives null too, not a default body.
    EXPECT_EQ(CNBodyFactory::createEnemy(world, b2Vec2(1, 1), 4), nullptr);

    // The wall: four edges round the playfield.
    b2Body* wall = CNBodyFactory::createWall(world, 0, 0);
    int edges = 0;
    for (b2Fixture* f = wall->GetFixtureList(); f; f = f->GetNext()) {
        // Each side must be an edge fixture of its own; a single chain shape would fail here.
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        ++edges;
    }
    EXPECT_EQ(edges, 4);
}

}  // namespace
