// The outline of one fixture in metres, as the element tables give it: a circle, a box (possibly
// off centre) or a convex polygon of up to four corners. Kept as plain data so the tables can be
// checked without a world and one outline can serve both the solid and the sensor fixture.
#pragma once

#include <box2d/box2d.h>

#include <array>

struct CNShapeOutline {
    enum class Type { NONE, CIRCLE, BOX, POLYGON };

    Type type = Type::NONE;
    float radius = 0;          // circle
    b2Vec2 halfExtents{0, 0};  // box
    b2Vec2 center{0, 0};       // circle and box
    std::array<b2Vec2, 4> vertices{};
    int vertexCount = 0;  // polygon

    static CNShapeOutline circle(float radius, const b2Vec2& center = b2Vec2(0, 0));
    static CNShapeOutline box(float halfWidth, float halfHeight, const b2Vec2& center = b2Vec2(0, 0));
    static CNShapeOutline polygon(const b2Vec2* points, int count);

    bool isValid() const { return type != Type::NONE; }
    // Adds a fixture of this outline to the body with the definition's material and filter; null
    // (and no fixture) for an empty outline.
    b2Fixture* attach(b2Body* body, b2FixtureDef def) const;
};
