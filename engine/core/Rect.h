// An axis-aligned rectangle: origin at its lower-left corner, size towards +x and +y.
#pragma once

#include <algorithm>

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

// Stores only origin and size; the far edges and midpoints are computed on each call, so either
// field can be changed freely. The tests expect sizes that are not negative: with a negative width
// the maximum x lies below the minimum and no point is contained.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the result. Spans 0..10 and 10..20 still
        // intersect, because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool intersects(const Rect& r) const { return intersectsRect(r); }
    // Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        // Turns corners back into a size: (0,0,10,10) with (20,5,10,10) gives (0,0,30,15). An
        // empty rectangle still counts, so ZERO stretches the result to the origin.
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0, 0, 0, 0};

}  // namespace engine
