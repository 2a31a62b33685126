#include "SimGeometry.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "CNBarrier.h"
#include "CNBodyFactory.h"
#include "CNPhysicsConstants.h"
#include "CNRole.h"
#include "CNShapeOverlap.h"
#include "CNTerrain.h"
#include "CNWall.h"
#include "LevelLayer.h"
#include "PhysicsSprite.h"

namespace {

constexpr float kSlack = 1;  // points
constexpr float kPtm = CN_PTM_RATIO;

// One element with its solid shapes (metres, world frame).
struct Element {
    std::string name;
    bool stands = false;    // must stand on something or hang
    bool supports = false;  // may carry what stands on it
    bool terrain = false;   // may carry what hangs from it
    const b2Body* body = nullptr;
    std::vector<const b2Fixture*> fixtures;  // solid ones
    const b2Shape* ownShape = nullptr;       // the character's box or a board's sweep
    b2Transform ownTransform;
    SimGeometry::Box box{0, 0, 0, 0};
    SimGeometry::Box picture{0, 0, 0, 0};  // what is seen: the frame and the sky are checked on it
};

std::string at(const char* what, float x, float y) {
    char text[96];
    std::snprintf(text, sizeof text, "%s at (%.0f, %.0f)", what, static_cast<double>(x),
                  static_cast<double>(y));
    return text;
}

const char* nameOf(const PhysicsSprite* sprite) {
    switch (sprite->getKind()) {
        case CNKind::COMPANION:
            return "cage";
        case CNKind::ENEMY:
            return "enemy";
        case CNKind::EXPLOSIVE:
            return "explosive";
        case CNKind::GUN:
            return "gun";
        case CNKind::ROTARY_BOARD:
            return "rotary board";
        case CNKind::BARRIER: {
            static const char* const names[] = {"glass", "wood block", "stone", "iron"};
            const int m = static_cast<const CNBarrier*>(sprite)->getMaterial();
            return m >= 0 && m < 4 ? names[m] : "barrier";
        }
        case CNKind::WALL:
            return "terrain";
        default:
            return "element";
    }
}

SimGeometry::Box boxOf(const b2AABB& a) {
    return {a.lowerBound.x * kPtm, a.lowerBound.y * kPtm, a.upperBound.x * kPtm, a.upperBound.y * kPtm};
}

void grow(SimGeometry::Box& b, const SimGeometry::Box& with, bool first) {
    if (first) {
        b = with;
        return;
    }
    b.x0 = std::min(b.x0, with.x0);
    b.y0 = std::min(b.y0, with.y0);
    b.x1 = std::max(b.x1, with.x1);
    b.y1 = std::max(b.y1, with.y1);
}

b2AABB aabbOf(const b2Shape& shape, const b2Transform& xf) {
    b2AABB a;
    shape.ComputeAABB(&a, xf, 0);
    return a;
}

// Calls `each(shape, transform)` for every solid shape of the element.
template <typename F>
void forShapes(const Element& e, F each) {
    if (e.ownShape) {
        each(*e.ownShape, e.ownTransform);
        return;
    }
    for (const b2Fixture* f : e.fixtures) each(*f->GetShape(), e.body->GetTransform());
}

bool touchesProbe(const Element& e, const b2PolygonShape& probe) {
    bool hit = false;
    const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
    forShapes(e, [&](const b2Shape& s, const b2Transform& xf) {
        hit = hit || b2TestOverlap(&probe, 0, &s, 0, identity, xf);
    });
    return hit;
}

b2PolygonShape probeBox(float x0, float y0, float x1, float y1) {
    b2PolygonShape p;
    p.SetAsBox((x1 - x0) / 2 / kPtm, (y1 - y0) / 2 / kPtm, b2Vec2((x0 + x1) / 2 / kPtm, (y0 + y1) / 2 / kPtm),
               0);
    return p;
}

bool boxMeetsSky(const SimGeometry::Box& b, const SimGeometry::SkyPicture& sky) {
    if (sky.radius <= 0)
        return b.x0 < sky.box.x1 && b.x1 > sky.box.x0 && b.y0 < sky.box.y1 && b.y1 > sky.box.y0;
    const float nx = std::clamp(sky.x, b.x0, b.x1);
    const float ny = std::clamp(sky.y, b.y0, b.y1);
    return (nx - sky.x) * (nx - sky.x) + (ny - sky.y) * (ny - sky.y) < sky.radius * sky.radius;
}

}  // namespace

std::vector<SimGeometry::SkyPicture> SimGeometry::skyPictures(int stage) {
    // The backdrop (content/generator/SceneArt.cpp) is 640 x 320 pixels drawn 1:1 and centred on
    // the 480-point screen, y down; the desert's sky is 640 x 150 centred 90 points above the
    // middle. The airship (LevelLayer::buildAirship) is an 80 x 38 picture whose centre sails
    // between x 90 and 250 at y 235.
    switch (stage) {
        case 0:
            return {{"the moon", 425, 258, 26, {}}, {"the airship's path", 170, 235, 0, {50, 216, 290, 254}}};
        case 2:
            return {{"the sun", 390, 255, 29, {}}};
        case 3:
            return {{"the planet", 135, 250, 23, {}},
                    {"the planet's ring", 135, 250, 0, {99, 239, 171, 261}}};
        default:
            return {};
    }
}

std::vector<std::string> SimGeometry::problems(LevelLayer& layer, int stage) {
    std::vector<std::string> out;
    b2World* world = layer.getWorld();
    if (!world) return {"the level has no physics world"};
    std::vector<Element> elements;
    b2PolygonShape roleShape;
    std::deque<b2CircleShape> sweeps;  // stays where it is as boards are added
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        const PhysicsSprite* sprite = PhysicsSprite::spriteOfBody(body);
        if (!sprite) continue;
        const int kind = sprite->getKind();
        // The frame is what the others are checked against; shields and covers belong to their
        // bearers; weapons are not there at the start.
        if (dynamic_cast<const CNWall*>(sprite) || kind == CNKind::SHIELD || kind == CNKind::COVER ||
            kind == CNKind::BOOMERANG || kind == CNKind::BOMB || kind == CNKind::STAB)
            continue;
        Element e;
        e.body = body;
        // Named where the level file puts it (a cage's picture sits a little above its body).
        e.name = at(nameOf(sprite), body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
        e.stands = kind == CNKind::COMPANION || kind == CNKind::ENEMY || kind == CNKind::EXPLOSIVE;
        e.terrain = kind == CNKind::WALL;
        e.supports = e.terrain || kind == CNKind::BARRIER || kind == CNKind::COMPANION ||
                     kind == CNKind::EXPLOSIVE || kind == CNKind::GUN;
        bool first = true;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            e.fixtures.push_back(f);
            grow(e.box, boxOf(aabbOf(*f->GetShape(), body->GetTransform())), first);
            first = false;
        }
        if (kind == CNKind::ROTARY_BOARD && !e.fixtures.empty()) {
            // A board turns: what it sweeps is a disc as wide as the board is long.
            float half = 0;
            if (e.fixtures.front()->GetShape()->GetType() == b2Shape::e_polygon) {
                const auto* board = static_cast<const b2PolygonShape*>(e.fixtures.front()->GetShape());
                for (int v = 0; v < board->m_count; ++v) half = std::max(half, board->m_vertices[v].Length());
            }
            sweeps.emplace_back();
            sweeps.back().m_p = body->GetPosition();
            sweeps.back().m_radius = half;
            e.ownShape = &sweeps.back();
            e.ownTransform = b2Transform(b2Vec2(0, 0), b2Rot(0));
            const b2Vec2 c = body->GetPosition();
            e.box = {(c.x - half) * kPtm, (c.y - half) * kPtm, (c.x + half) * kPtm, (c.y + half) * kPtm};
        }
        if (kind == CNKind::ENEMY) {
            // A knight's helmet and plume rise above its body: the frame and the sky see the
            // picture.
            const engine::Rect r = sprite->getBoundingBox();
            e.picture = {std::min(e.box.x0, r.getMinX()), std::min(e.box.y0, r.getMinY()),
                         std::max(e.box.x1, r.getMaxX()), std::max(e.box.y1, r.getMaxY())};
        } else {
            e.picture = e.box;
        }
        if (!e.fixtures.empty()) elements.push_back(std::move(e));
    }
    if (const CNRole* role = layer.getRole()) {
        // The character has no body. Its 64 x 64 picture has the feet 2 pixels above the bottom
        // and the figure 24 wide and about 50 tall over them.
        const engine::Rect r = role->getBoundingBox();
        const float w = r.size.width;
        const float h = r.size.height;
        Element e;
        e.name = at("the character", role->getPosition().x, role->getPosition().y);
        e.stands = true;
        e.box = {r.getMidX() - w * 12 / 64, r.getMinY() + h * 2 / 64, r.getMidX() + w * 12 / 64,
                 r.getMinY() + h * 52 / 64};
        e.picture = e.box;
        roleShape = probeBox(e.box.x0, e.box.y0, e.box.x1, e.box.y1);
        e.ownShape = &roleShape;
        e.ownTransform = b2Transform(b2Vec2(0, 0), b2Rot(0));
        elements.push_back(std::move(e));
    }

    constexpr float floor = CNBodyFactory::kWallBottom;
    constexpr float ceiling = CNBodyFactory::kWallTop;
    for (const Element& e : elements) {
        const Box& seen = e.picture;
        if (seen.x0 < CNBodyFactory::kWallLeft - kSlack || seen.x1 > CNBodyFactory::kWallRight + kSlack ||
            seen.y0 < floor - kSlack || seen.y1 > ceiling + kSlack)
            out.push_back(e.name + " is cut by the frame");
        for (const SkyPicture& sky : skyPictures(stage)) {
            if (boxMeetsSky(seen, sky)) out.push_back(e.name + " covers " + sky.name);
        }
        if (!e.stands) continue;
        if (std::fabs(e.box.y0 - floor) <= kSlack || std::fabs(e.box.y1 - ceiling) <= kSlack) continue;
        const float inset = std::min(kSlack, (e.box.x1 - e.box.x0) / 4);
        const b2PolygonShape below =
            probeBox(e.box.x0 + inset, e.box.y0 - kSlack, e.box.x1 - inset, e.box.y0 + 0.5f);
        const b2PolygonShape above =
            probeBox(e.box.x0 + inset, e.box.y1 - 0.5f, e.box.x1 - inset, e.box.y1 + kSlack);
        bool held = false;
        for (const Element& other : elements) {
            if (&other == &e || held) continue;
            held = (other.supports && touchesProbe(other, below)) ||
                   (other.terrain && touchesProbe(other, above));
        }
        if (!held) out.push_back(e.name + " stands on nothing (nothing within 1 pt below, no terrain above)");
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            float deepest = 0;
            forShapes(elements[i], [&](const b2Shape& a, const b2Transform& xa) {
                forShapes(elements[j], [&](const b2Shape& b, const b2Transform& xb) {
                    deepest = std::max(deepest, CNShapeOverlap::depth(a, xa, b, xb));
                });
            });
            if (deepest > CNShapeOverlap::kSlack) {
                char depth[32];
                std::snprintf(depth, sizeof depth, " by %.0f pt", static_cast<double>(deepest));
                out.push_back(elements[i].name + " overlaps " + elements[j].name + depth);
            }
        }
    }
    return out;
}
