/*
 * Describes a fixture's shape as plain values and turns it into a Box2D fixture on demand. The
 * factory functions fill only the fields their type uses, and attach reads the type to decide
 * which of them to build from, so one outline can be attached many times.
 */
#include "CNShapeOutline.h"

#include <algorithm>

CNShapeOutline CNShapeOutline::circle(float radius, const b2Vec2& center) {
    CNShapeOutline outline;
    outline.type = Type::CIRCLE;
    outline.radius = radius;
    outline.center = center;
    return outline;
}

CNShapeOutline CNShapeOutline::box(float halfWidth, float halfHeight, const b2Vec2& center) {
    CNShapeOutline outline;
    outline.type = Type::BOX;
    outline.halfExtents.Set(halfWidth, halfHeight);
    outline.center = center;
    return outline;
}

CNShapeOutline CNShapeOutline::polygon(const b2Vec2* points, int count) {
    CNShapeOutline outline;
    outline.type = Type::POLYGON;
    // A count of 5 is cut to 4 and the extra corner dropped; a negative count becomes 0, which
    // attach then refuses.
    outline.vertexCount = std::clamp(count, 0, static_cast<int>(outline.vertices.size()));
    std::copy(points, points + outline.vertexCount, outline.vertices.begin());
    return outline;
}

// The definition is taken by value, so setting its shape leaves the caller's copy alone. Pointing
// it at a local shape is enough because CreateFixture clones the shape.
b2Fixture* CNShapeOutline::attach(b2Body* body, b2FixtureDef def) const {
    if (!body) return nullptr;
    switch (type) {
        case Type::CIRCLE: {
            b2CircleShape shape;
            shape.m_radius = radius;
            shape.m_p = center;
            def.shape = &shape;
            return body->CreateFixture(&def);
        }
        case Type::BOX: {
            // Box2D rejects degenerate boxes; the tables never hold one.
            if (halfExtents.x <= 0 || halfExtents.y <= 0) return nullptr;
            b2PolygonShape shape;
            shape.SetAsBox(halfExtents.x, halfExtents.y, center, 0);
            def.shape = &shape;
            return body->CreateFixture(&def);
        }
        case Type::POLYGON: {
            // Fewer than three corners enclose no area, and Box2D asserts on them.
            if (vertexCount < 3) return nullptr;
            b2PolygonShape shape;
            shape.Set(vertices.data(), vertexCount);
            def.shape = &shape;
            return body->CreateFixture(&def);
        }
        case Type::NONE:
            break;
    }
    return nullptr;
}
