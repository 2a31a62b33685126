/*
 * Draws glass, wood, stone and iron pieces as vector shapes and registers them under "barrier/" at
 * fixed pixel sizes. The textured painters share one pattern: lay a path, fill it, clip to it
 * while the texture goes on, release the clip, then lay the path again for the outline. Nothing is
 * painted at registration; the entries hold callbacks, which receive their canvas and Rng when the
 * asset is rendered.
 */
#include "BarrierArt.h"

#include <cmath>
#include <string>

#include "Material.h"

namespace {
const Color kGlass = Color(0.55, 0.86, 1.0, 0.42);
const Color kWood = Color::hex(0xc08040);
const Color kStone = Color::hex(0x8d8f98);
const Color kIron = Color::hex(0x5d6778);

// Expects the pane's outline as the current path, laid by the caller, so one painter serves both
// rectangles and triangles. The path is copied up front because clipping uses it up, and is put
// back for the two strokes; the copy belongs to this function and must be destroyed here.
void glass(Canvas& c) {
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.body(kGlass, 0, 0.3);
    c.clip();
    Material::glassShine(c);
    c.unclip();
    cairo_new_path(c.cr());
    cairo_append_path(c.cr(), path);
    // The wide pale line goes first and the dark one, half as wide, over it; the other way round
    // the pale line would cover the dark.
    c.insideStroke(Color(0.85, 0.97, 1.0, 0.95), 1.2);
    c.insideStroke(Color(0.2, 0.45, 0.65, 0.9), 0.6);
    cairo_path_destroy(path);
}

// The longer side decides the direction, and a square counts as across. An 80 x 15 plank has its
// nails at x = 3.5 and 76.5, both at y = 7.5.
void plank(Canvas& c, Rng& rng, double w, double h) {
    c.roundRect(0, 0, w, h, 2);
    c.body(kWood, 0, 0.2);
    c.clip();
    Material::woodGrain(c, rng, kWood, w >= h);
    c.unclip();
    c.roundRect(0, 0, w, h, 2);
    c.insideStroke(kWood.darker(0.6), 1.0);
    // Nails near the ends.
    bool across = w >= h;
    double a = across ? h / 2 : w / 2;
    double l = across ? w : h;
    for (double t : {3.5, l - 3.5}) {
        double x = across ? t : a, y = across ? a : t;
        c.circle(x, y, 1.1);
        c.fill(Color(0.3, 0.3, 0.35));
    }
}

void crate(Canvas& c, Rng& rng, double s) {
    c.roundRect(0, 0, s, s, 2);
    c.body(kWood.lighter(0.08), 0, 0.2);
    // This clip stays on through the brace as well, whose thick ends would otherwise spill past
    // the rounded corners.
    c.clip();
    Material::woodGrain(c, rng, kWood, true);
    cairo_t* cr = c.cr();
    // The cross brace that tells a crate from a plain block.
    cairo_set_source_rgba(cr, kWood.darker(0.25).r, kWood.darker(0.25).g, kWood.darker(0.25).b, 1);
    cairo_set_line_width(cr, s * 0.16);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, s);
    cairo_line_to(cr, s, 0);
    cairo_stroke(cr);
    c.unclip();
    // The frame's stroke is centred on a rectangle inset by half its width, so its outer edge
    // meets the crate's border: for s = 33, b is 4.62 and the inset 2.31.
    double b = s * 0.14;
    c.roundRect(b / 2, b / 2, s - b, s - b, 1);
    c.stroke(kWood.darker(0.3), b);
    c.roundRect(0, 0, s, s, 2);
    c.insideStroke(kWood.darker(0.65), 1.0);
}

void ironBandedBox(Canvas& c, Rng& rng, double s) {
    c.roundRect(0, 0, s, s, 2);
    c.body(kWood.darker(0.05), 0, 0.2);
    c.clip();
    Material::woodGrain(c, rng, kWood, true);
    c.unclip();
    // Iron corner bands: this box rings when hit.
    double b = std::max(3.0, s * 0.16);
    // The remainder of k picks left or right and its half picks top or bottom, so k = 2 is the
    // bottom left corner.
    for (int k = 0; k < 4; ++k) {
        double x = (k % 2) ? s - b : 0, y = (k / 2) ? s - b : 0;
        c.roundRect(x, y, b, b, 1);
        c.body(kIron, 0.5, 0.3);
    }
    // The middle band is centred on the box: with s = 35, b is 5.6 and the band runs from y = 14.7
    // to 20.3.
    c.roundRect(0, s / 2 - b / 2, s, b, 0.5);
    c.body(kIron, 0.5, 0.3);
    // Of the two sizes registered, 35 gets rivets and 25 does not, as its bands are only 4 units
    // wide.
    if (s > 30) {
        Material::rivet(c, s / 2, s / 2, 1.5);
        Material::rivet(c, b / 2, b / 2, 1.0);
        Material::rivet(c, s - b / 2, b / 2, 1.0);
        Material::rivet(c, b / 2, s - b / 2, 1.0);
        Material::rivet(c, s - b / 2, s - b / 2, 1.0);
    }
    c.roundRect(0, 0, s, s, 2);
    c.insideStroke(kWood.darker(0.65), 1.0);
}

void smallBlock(Canvas& c, Rng& rng, double s) {
    c.roundRect(0, 0, s, s, 2.5);
    c.body(kWood.lighter(0.12), 0, 0.25);
    c.clip();
    Material::woodGrain(c, rng, kWood, true);
    c.unclip();
    c.roundRect(0, 0, s, s, 2.5);
    c.gloss(0.3);
    c.insideStroke(kWood.darker(0.65), 1.0);
}

// Built from back to front around the centre (r, r): rim, lighter disc, spokes, hub, then the tyre
// over the rim. The later circles hide the ends of what lies below, so the order matters.
void wheel(Canvas& c, double d) {
    double r = d / 2;
    cairo_t* cr = c.cr();
    c.circle(r, r, r);
    c.body(kWood.darker(0.1), 0, 0.15);
    c.circle(r, r, r * 0.78);
    c.fill(kWood.lighter(0.15));
    cairo_set_line_width(cr, 3.2);
    Color spoke = kWood.darker(0.25);
    cairo_set_source_rgba(cr, spoke.r, spoke.g, spoke.b, 1);
    // Six spokes, 60 degrees apart. With d = 50 they end at radius 20; the 1.2-wide circle stroked
    // afterwards at 19.5 covers 18.9 to 20.1 and hides those ends.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, r, r);
        cairo_line_to(cr, r + std::cos(a) * r * 0.8, r + std::sin(a) * r * 0.8);
        cairo_stroke(cr);
    }
    c.circle(r, r, r * 0.78);
    c.stroke(kWood.darker(0.5), 1.2);
    c.circle(r, r, r * 0.2);
    c.body(kIron, 0.8, 0.3);
    Material::rivet(c, r, r, 2.0);
    // Iron tyre.
    c.circle(r, r, r - 1.5);
    // Centred at r - 1.5, a stroke 3 wide covers r - 3 to r, so the tyre reaches the picture's
    // edge without being cut.
    c.stroke(kIron, 3.0);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.2;
        Material::rivet(c, r + std::cos(a) * (r - 1.5), r + std::sin(a) * (r - 1.5), 0.9);
    }
    c.circle(r, r, r);
    c.insideStroke(kIron.darker(0.6), 0.8);
}

// Stone: a rough-edged block (the edge is jagged inwards only, never past the body).
void stone(Canvas& c, Rng& rng, double w, double h) {
    // The outline runs along the top, down the right side, back along the bottom and up the left,
    // with a point every 4 units.
    std::vector<std::pair<double, double>> p;
    // The depth is limited to 1.6 or 15% of the shorter side, whichever is less: 1.2 for a block 8
    // wide, 1.6 for one 15 wide. The same Rng later feeds the speckles and cracks, so one more or
    // one fewer call here changes them too.
    auto jag = [&] { return rng.range(0, std::min(1.6, std::min(w, h) * 0.15)); };
    for (double x = 0; x < w; x += 4) p.emplace_back(x, jag());
    for (double y = 0; y < h; y += 4) p.emplace_back(w - jag(), y);
    for (double x = w; x > 0; x -= 4) p.emplace_back(x, h - jag());
    for (double y = h; y > 0; y -= 4) p.emplace_back(jag(), y);
    c.polygon(p);
    // The edge is random, so repeating the calls would give another shape; the copy lets the final
    // strokes follow the one that was filled.
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.body(kStone, 0, 0.25);
    c.clip();
    // Both counts grow with the area: a 15 x 80 block asks for 85 speckles and 5 cracks, an 8 x 38
    // one for 21 and 2.
    Material::speckle(c, rng, kStone.darker(0.4), kStone.lighter(0.5), static_cast<int>(w * h / 14));
    Material::cracks(c, rng, kStone.darker(0.55), 1 + static_cast<int>(w * h / 250));
    c.unclip();
    cairo_new_path(c.cr());
    cairo_append_path(c.cr(), path);
    c.insideStroke(kStone.lighter(0.3).withAlpha(0.7), 1.5);
    c.insideStroke(kStone.darker(0.6), 0.9);
    cairo_path_destroy(path);
}

void ironBall(Canvas& c, double d) {
    double r = d / 2;
    c.circle(r, r, r - 0.2);
    c.radial(kIron.lighter(0.7), kIron.darker(0.45), r * 0.65, r * 0.6, r * 1.4);
    c.insideStroke(kIron.darker(0.7), 1.0);
    // The highlight lies up and left of the middle, at (8.4, 7.2) on a ball of 24 centred at (12,
    // 12), close to the gradient's bright spot, so both suggest the same light.
    c.ellipse(r * 0.7, r * 0.6, r * 0.3, r * 0.18);
    c.fill(Color(1, 1, 1, 0.55));
}

void ironBox(Canvas& c, double s) {
    c.roundRect(0, 0, s, s, 2);
    c.body(kIron, 0, 0.3);
    c.roundRect(0, 0, s, s, 2);
    c.insideStroke(kIron.lighter(0.3), 2.4);
    c.insideStroke(kIron.darker(0.7), 0.9);
    c.roundRect(0, 0, s, s, 2);
    c.gloss(0.25);
    double i = 3.2;
    // The rivets sit 3.2 units in on both axes, at 3.2 and 16.8 on the 20-unit box.
    for (auto xy : {std::make_pair(i, i), std::make_pair(s - i, i), std::make_pair(i, s - i),
                    std::make_pair(s - i, s - i)})
        Material::rivet(c, xy.first, xy.second, 1.3);
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.15, 0.17, 0.22, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.3, s * 0.5);
    cairo_line_to(cr, s * 0.7, s * 0.5);
    cairo_stroke(cr);
}

void rotary(Canvas& c, double w, double h) {
    c.roundRect(0, 0, w, h, h / 2);
    c.body(Color::hex(0x707c8f), 0, 0.3);
    c.clip();
    // Hazard stripes along the beam so the moving board reads as a machine part.
    cairo_t* cr = c.cr();
    // Each stripe is 5 wide, repeats every 10 and leans right by h over the height h, which is 45
    // degrees. As its top is shifted by h, the loop starts at -h; from 0 the upper left end would
    // stay bare. The clip cuts off what sticks out.
    for (double x = -h; x < w + h; x += 10) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 5, h);
        cairo_line_to(cr, x + 5 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1.0, 0.78, 0.15, 0.85);
        cairo_fill(cr);
    }
    c.unclip();
    c.roundRect(0, 0, w, h, h / 2);
    c.gloss(0.35);
    c.insideStroke(Color::hex(0x2b3140), 1.0);
    // The hub goes on after the clip is released and covers the stripes at the beam's centre.
    c.circle(w / 2, h / 2, h / 2 - 0.8);
    c.body(kIron, 0.8, 0.35);
    Material::rivet(c, w / 2, h / 2, 2.0);
    Material::rivet(c, 4.5, h / 2, 1.2);
    Material::rivet(c, w - 4.5, h / 2, 1.2);
}
}  // namespace

// The size given to picture() is the canvas size, and the painter inside the callback gets the
// same numbers again; change both together or the shape is cut off or leaves a gap.
void BarrierArt::registerAll(AssetList& l) {
    l.picture("barrier/glass1.png", 35, 35, [](Canvas& c, Rng&) {
        c.roundRect(0, 0, 35, 35, 1.5);
        glass(c);
    });
    l.picture("barrier/glass2.png", 35, 35, [](Canvas& c, Rng&) {
        // A right triangle with its right angle at the bottom left; glass3 is its mirror image,
        // with the angle at the bottom right.
        c.polygon({{0, 0}, {0, 35}, {35, 35}});
        glass(c);
    });
    l.picture("barrier/glass3.png", 35, 35, [](Canvas& c, Rng&) {
        c.polygon({{35, 0}, {35, 35}, {0, 35}});
        glass(c);
    });
    l.picture("barrier/glass4.png", 18, 36, [](Canvas& c, Rng&) {
        c.roundRect(0, 0, 18, 36, 1.5);
        glass(c);
    });
    l.picture("barrier/glass5.png", 36, 18, [](Canvas& c, Rng&) {
        c.roundRect(0, 0, 36, 18, 1.5);
        glass(c);
    });
    l.picture("barrier/wood1.png", 80, 15, [](Canvas& c, Rng& r) { plank(c, r, 80, 15); });
    l.picture("barrier/wood2.png", 60, 15, [](Canvas& c, Rng& r) { plank(c, r, 60, 15); });
    l.picture("barrier/wood3.png", 33, 33, [](Canvas& c, Rng& r) { crate(c, r, 33); });
    l.picture("barrier/wood4.png", 50, 50, [](Canvas& c, Rng&) { wheel(c, 50); });
    l.picture("barrier/wood5.png", 35, 35, [](Canvas& c, Rng& r) { ironBandedBox(c, r, 35); });
    l.picture("barrier/wood6.png", 25, 25, [](Canvas& c, Rng& r) { ironBandedBox(c, r, 25); });
    l.picture("barrier/wood7.png", 15, 15, [](Canvas& c, Rng& r) { smallBlock(c, r, 15); });
    l.picture("barrier/wood8.png", 15, 15, [](Canvas& c, Rng& r) { smallBlock(c, r, 15); });
    // Width and height by file number less one: {8, 38} at index 2 becomes stone3.png.
    const int stoneSize[5][2] = {{15, 80}, {15, 60}, {8, 38}, {8, 52}, {8, 68}};
    for (int v = 0; v < 5; ++v) {
        int w = stoneSize[v][0], h = stoneSize[v][1];
        // The callback copies w and h, because it runs at render time, when these loop variables
        // are gone.
        l.picture("barrier/stone" + std::to_string(v + 1) + ".png", w, h,
                  [w, h](Canvas& c, Rng& r) { stone(c, r, w, h); });
    }
    l.picture("barrier/iron5.png", 24, 24, [](Canvas& c, Rng&) { ironBall(c, 24); });
    l.picture("barrier/iron6.png", 20, 20, [](Canvas& c, Rng&) { ironBox(c, 20); });
    const int rotaryWidth[4] = {84, 105, 122, 141};
    for (int s = 0; s < 4; ++s) {
        // Only the width varies; the height of 11 gives each beam round ends of radius 5.5.
        int w = rotaryWidth[s];
        l.picture("barrier/rotary" + std::to_string(s + 1) + ".png", w, 11,
                  [w](Canvas& c, Rng&) { rotary(c, w, 11); });
    }
}
