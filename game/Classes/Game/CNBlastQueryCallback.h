// The fixtures an explosion reaches: every body inside the radius is pushed away from the centre
// with a force falling linearly to nothing at the radius, and breakable or living elements are hit.
#pragma once

#include <box2d/box2d.h>

class CNBlastQueryCallback : public b2QueryCallback {
public:
    // Centre and radius in metres.
    CNBlastQueryCallback(const b2Vec2& center, float force, float radius)
        : center(center), force(force), radius(radius) {}

    bool ReportFixture(b2Fixture* fixture) override;

private:
    void hitElement(b2Body* body, const b2Vec2& away);

    b2Vec2 center;
    float force;
    float radius;
};
