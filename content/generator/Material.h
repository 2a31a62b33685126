#pragma once

#include "Canvas.h"
#include "Rng.h"

// Surface textures painted inside the current clip: they make the four barrier materials and the
// four terrain sets recognisable at a glance.
class Material {
public:
    static void speckle(Canvas& c, Rng& rng, const Color& dark, const Color& light, int count);
    static void cracks(Canvas& c, Rng& rng, const Color& color, int count);
    static void woodGrain(Canvas& c, Rng& rng, const Color& base, bool horizontal);
    static void bricks(Canvas& c, const Color& mortar, double rowHeight, double brickWidth);
    static void strata(Canvas& c, Rng& rng, const Color& line);
    static void facets(Canvas& c, Rng& rng, const Color& base);
    static void glassShine(Canvas& c);
    static void rivet(Canvas& c, double x, double y, double r);
};
