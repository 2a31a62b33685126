/*
 * Paints procedural textures over the full canvas, working from its origin to its width and
 * height, and leaves it to the caller's clip to give them a shape. The methods are independent
 * layers, so a later call paints over an earlier one. The random ones share the caller's
 * generator, so an extra draw in one shifts the values that every later user of it gets. Colour
 * and line width stay changed on the cairo context afterwards, because nothing here saves or
 * restores its state.
 */
#include "Material.h"

#include <cmath>

namespace {
void source(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
}  // namespace

// Even dots are light and odd ones dark, so a count of 5 gives three light and two dark.
void Material::speckle(Canvas& c, Rng& rng, const Color& dark, const Color& light, int count) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, c.width()), y = rng.range(0, c.height()), r = rng.range(0.4, 1.3);
        source(cr, (i % 2) ? dark : light);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void Material::cracks(Canvas& c, Rng& rng, const Color& color, int count) {
    cairo_t* cr = c.cr();
    source(cr, color);
    cairo_set_line_width(cr, 0.8);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, c.width()), y = rng.range(0, c.height());
        double a = rng.range(0, 2 * M_PI);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) {
            // The heading accumulates, turning at most 0.9 radians (about 52 degrees) per segment,
            // so a crack bends instead of doubling back sharply. Its three segments total 6 to 15
            // units.
            a += rng.range(-0.9, 0.9);
            double len = rng.range(2, 5);
            x += std::cos(a) * len;
            y += std::sin(a) * len;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
}

void Material::woodGrain(Canvas& c, Rng& rng, const Color& base, bool horizontal) {
    cairo_t* cr = c.cr();
    double len = horizontal ? c.width() : c.height();
    double across = horizontal ? c.height() : c.width();
    cairo_set_line_width(cr, 0.7);
    // Roughly one line per 3 units, at least two: 30 across gives ten lines centred at 1.5, 4.5
    // and so on. Shift (0.6) plus wave (0.9) is at most 1.5, half that spacing, so neighbours
    // cannot cross.
    int lines = std::max(2, static_cast<int>(across / 3));
    for (int i = 0; i < lines; ++i) {
        double o = (i + 0.5) * across / lines + rng.range(-0.6, 0.6);
        double amp = rng.range(0.2, 0.9), freq = rng.range(0.05, 0.15), ph = rng.range(0, 6.28);
        source(cr, base.darker(0.35).withAlpha(0.55));
        cairo_new_path(cr);
        for (double t = 0; t <= len; t += 2) {
            double d = o + amp * std::sin(t * freq + ph);
            if (horizontal)
                t == 0 ? cairo_move_to(cr, t, d) : cairo_line_to(cr, t, d);
            else
                t == 0 ? cairo_move_to(cr, d, t) : cairo_line_to(cr, d, t);
        }
        cairo_stroke(cr);
    }
    // A knot or two.
    int knots = len > 40 ? 2 : (len > 20 ? 1 : 0);
    // A length up to 20 gets no knot, up to 40 one, beyond that two. They keep away from the edges
    // and are longer along the grain.
    for (int k = 0; k < knots; ++k) {
        double t = rng.range(len * 0.2, len * 0.8), o = rng.range(across * 0.3, across * 0.7);
        double x = horizontal ? t : o, y = horizontal ? o : t;
        c.ellipse(x, y, horizontal ? 2.2 : 1.3, horizontal ? 1.3 : 2.2);
        c.fill(base.darker(0.45).withAlpha(0.8));
    }
}

// Both sizes must be above zero, because the loops advance by them.
void Material::bricks(Canvas& c, const Color& mortar, double rowHeight, double brickWidth) {
    cairo_t* cr = c.cr();
    source(cr, mortar);
    cairo_set_line_width(cr, 0.9);
    int row = 0;
    // Each pass draws a row's bottom joint and the uprights above it. Running one row past the
    // height fills a cut-off last row: height 20 with rows of 8 gives y = 8, 16, 24.
    for (double y = rowHeight; y < c.height() + rowHeight; y += rowHeight, ++row) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.width(), y);
        cairo_stroke(cr);
        double off = (row % 2) ? brickWidth / 2 : 0;
        for (double x = off; x < c.width(); x += brickWidth) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - rowHeight);
            cairo_line_to(cr, x, y);
            cairo_stroke(cr);
        }
    }
}

void Material::strata(Canvas& c, Rng& rng, const Color& line) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 1.0);
    // Lines start at least 4 apart and wave by at most 1.2, so they never meet.
    for (double y = rng.range(3, 6); y < c.height(); y += rng.range(4, 8)) {
        source(cr, line);
        cairo_new_path(cr);
        double ph = rng.range(0, 6), amp = rng.range(0.3, 1.2);
        for (double x = 0; x <= c.width(); x += 2)
            x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y + amp * std::sin(x * 0.12 + ph));
        cairo_stroke(cr);
    }
}

void Material::facets(Canvas& c, Rng& rng, const Color& base) {
    double w = c.width(), h = c.height();
    // One triangle per 260 square units: 64 by 64 gives 15. The minimum of two ensures one light
    // and one dark facet.
    int n = std::max(2, static_cast<int>(w * h / 260));
    for (int i = 0; i < n; ++i) {
        double x = rng.range(-4, w + 4), y = rng.range(-4, h + 4), s = rng.range(5, 12);
        c.polygon({{x, y}, {x + s, y + rng.range(-s, s) * 0.4}, {x + rng.range(0, s), y + s}});
        c.fill((i % 2 ? base.lighter(0.25) : base.darker(0.2)).withAlpha(0.5));
    }
}

void Material::glassShine(Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    // The floors keep both parallel streaks visible on small pictures: a shorter side of 50 gives
    // widths 6 and 3, while 10 gives 1.5 and 1.
    cairo_set_line_width(cr, std::max(1.5, std::min(w, h) * 0.12));
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.15, h * 0.55);
    cairo_line_to(cr, w * 0.55, h * 0.15);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.06));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, h * 0.75);
    cairo_line_to(cr, w * 0.75, h * 0.3);
    cairo_stroke(cr);
}

void Material::rivet(Canvas& c, double x, double y, double r) {
    c.circle(x, y, r);
    // The gradient centre sits off the middle, toward smaller x and y, which makes the flat disc
    // look domed.
    c.radial(Color(0.95, 0.96, 1.0), Color(0.35, 0.38, 0.45), x - r * 0.35, y - r * 0.35, r * 1.3);
    c.stroke(Color(0.12, 0.13, 0.18, 0.9), 0.5);
}
