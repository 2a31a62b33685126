#include "CNAimCast.h"

#include <algorithm>

#include <box2d/b2_distance.h>

#include "CNBodyFactory.h"
#include "CNBomb.h"
#include "CNBoomerang.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNStab.h"

namespace {
// Beyond every playfield: a dart that meets nothing in this length leaves the screen.
constexpr float kDartReach = 40;  // metres
// A fall is followed for this many steps at most (10 s at 60 steps a second).
constexpr int kMaxSteps = 600;
constexpr float kMinAim = 1.0f;  // points; a shorter aim has no direction to draw

bool meets(const b2Fixture* fixture, std::uint16_t mask, std::uint16_t sensors) {
    const b2Filter& f = fixture->GetFilterData();
    if ((f.maskBits & CNCategory::WEAPON) == 0 || (mask & f.categoryBits) == 0) return false;
    return !fixture->IsSensor() || (f.categoryBits & sensors) != 0;
}
}  // namespace

// The fixtures whose boxes the swept circle's box meets.
class CNAimCast::Candidates : public b2QueryCallback {
public:
    Candidates(std::uint16_t mask, std::uint16_t sensors) : mask_(mask), sensors_(sensors) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (meets(fixture, mask_, sensors_)) fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;

private:
    std::uint16_t mask_;
    std::uint16_t sensors_;
};

float CNAimCast::sweep(const b2World& world, const b2Vec2& centre, const b2Vec2& translation,
                       std::uint16_t mask, std::uint16_t sensors) {
    const float r = CNBodyFactory::kWeaponRadius;
    const b2Vec2 end = centre + translation;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(centre.x, end.x) - r, std::min(centre.y, end.y) - r);
    box.upperBound = b2Vec2(std::max(centre.x, end.x) + r, std::max(centre.y, end.y) + r);
    Candidates candidates(mask, sensors);
    world.QueryAABB(&candidates, box);

    b2CircleShape circle;
    circle.m_radius = r;
    b2ShapeCastInput input;
    input.proxyB.Set(&circle, 0);
    input.transformB.Set(centre, 0);
    input.translationB = translation;
    float nearest = 1;
    for (b2Fixture* fixture : candidates.fixtures) {
        const b2Shape* shape = fixture->GetShape();
        input.transformA = fixture->GetBody()->GetTransform();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            input.proxyA.Set(shape, child);
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input)) nearest = std::min(nearest, output.lambda);
        }
    }
    return nearest;
}

CNAimCast::Path CNAimCast::dart(const b2World& world, const engine::Vec2& from, const engine::Vec2& aim,
                                bool penetrating) {
    Path path;
    const float length = aim.length();
    if (length < kMinAim) return path;
    const b2Vec2 start = CNConvertToPhysics(from);
    const b2Vec2 reach(aim.x / length * kDartReach, aim.y / length * kDartReach);
    // A dart rebounds off what it collides with; of what it only passes through, a cage ends it
    // unless it is penetrating.
    const float lambda = penetrating ? sweep(world, start, reach, CNCategory::PENETRATING_MASK, 0)
                                     : sweep(world, start, reach, CNCategory::NOT_WEAPON, CNCategory::CAGE);
    path.points = {from, CNConvertToScene(start + lambda * reach)};
    path.touches = lambda < 1;
    return path;
}

CNAimCast::Path CNAimCast::arc(const b2World& world, const engine::Vec2& from, const engine::Vec2& aim,
                               float speed, float step) {
    Path path;
    const float length = aim.length();
    if (length < kMinAim) return path;
    b2Vec2 x = CNConvertToPhysics(from);
    b2Vec2 v(aim.x / length * speed, aim.y / length * speed);
    const b2Vec2 g = world.GetGravity();
    path.points.push_back(from);
    for (int i = 0; i < kMaxSteps; ++i) {
        // The world step's order: gravity changes the velocity, then the velocity moves the body.
        v += step * g;
        const b2Vec2 move = step * v;
        // Whatever it meets, solid or not, is a touch: a bomb ends on most, a stab on some.
        const float lambda = sweep(world, x, move, CNCategory::NOT_WEAPON, CNCategory::ALL);
        x += lambda * move;
        path.points.push_back(CNConvertToScene(x));
        if (lambda < 1) {
            path.touches = true;
            break;
        }
    }
    return path;
}

std::vector<CNAimCast::Path> CNAimCast::weapon(const b2World& world, int kind, const engine::Vec2& from,
                                               const engine::Vec2& aim, int flags, float step) {
    const bool penetrating = (flags & CNBoomerang::PENETRATING) != 0;
    std::vector<Path> paths;
    switch (kind) {
        case 0:
            paths.push_back(dart(world, from, aim, penetrating));
            break;
        case 1: {
            // The triple dart's fan: along the aim and 15 degrees to either side.
            const float c = 0.9659258f, s = 0.25881904f;
            for (const engine::Vec2& a : {aim, engine::Vec2(aim.x * c - aim.y * s, aim.x * s + aim.y * c),
                                          engine::Vec2(aim.x * c + aim.y * s, -aim.x * s + aim.y * c)})
                paths.push_back(dart(world, from, a, penetrating));
            break;
        }
        case 2:
            paths.push_back(arc(world, from, aim, CNBomb::kSpeed, step));
            break;
        case 3:
            paths.push_back(arc(world, from, aim, CNStab::kSpeed, step));
            break;
        default:
            break;
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const Path& p) { return p.points.empty(); }),
                paths.end());
    return paths;
}
