// How deep two solid shapes run into each other, in points: 0 when they only touch (within the
// skin Box2D keeps round every polygon) or stay apart. The level judge and the editor both call a
// placement overlapping when this is more than kSlack, so an element standing on its ledge is not.
#pragma once

class b2Shape;
struct b2Transform;

class CNShapeOverlap {
public:
    static constexpr float kSlack = 1;  // points

    static float depth(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb);
};
