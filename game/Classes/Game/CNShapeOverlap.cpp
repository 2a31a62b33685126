/*
 * Measures penetration with Box2D's own collision routines, outside any world step. A plain
 * overlap test sorts out separate shapes, then the routine for the pair of types yields contact
 * points, whose deepest separation is converted to points.
 */
#include "CNShapeOverlap.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "CNPhysicsConstants.h"

float CNShapeOverlap::depth(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                            const b2Transform& xb) {
    if (!b2TestOverlap(&a, 0, &b, 0, xa, xb)) return 0;
    b2Manifold m;
    m.pointCount = 0;
    const b2Shape::Type ta = a.GetType();
    const b2Shape::Type tb = b.GetType();
    const auto polygon = [](const b2Shape& s) { return static_cast<const b2PolygonShape*>(&s); };
    const auto circle = [](const b2Shape& s) { return static_cast<const b2CircleShape*>(&s); };
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon) {
        b2CollidePolygons(&m, polygon(a), xa, polygon(b), xb);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, polygon(a), xa, circle(b), xb);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        // Box2D has only the polygon-first routine, and swapping the shapes does not change the
        // depth.
        return depth(b, xb, a, xa);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(&m, circle(a), xa, circle(b), xb);
    } else {
        // Edges and chains are not measured and count as no overlap.
        return 0;
    }
    if (m.pointCount == 0) return 0;
    b2WorldManifold w;
    // The radii are included, so polygons whose faces just meet already give a small depth from
    // their skins.
    w.Initialize(&m, xa, a.m_radius, xb, b.m_radius);
    float deepest = 0;
    for (int i = 0; i < m.pointCount; ++i) deepest = std::min(deepest, w.separations[i]);
    return -deepest * CN_PTM_RATIO;
}
