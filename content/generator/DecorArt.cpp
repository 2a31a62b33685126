/*
 * Draws the scenery and aiming pictures: train, airship, sparkles, lamps, wall frames, guide dots,
 * target and streak. Each routine paints back to front on a canvas whose size is set at
 * registration, at the bottom. Some take their measures from the canvas, while others use fixed
 * coordinates that fit only the registered size, so a size change there means redrawing. The wall
 * frames also use the random generator handed to their callback, for the speckles.
 */
#include "DecorArt.h"

#include <cmath>
#include <string>

#include "Material.h"

namespace {
void source(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void train(Canvas& c) {
    // Heading left: the engine leads.
    Color body = Color::hex(0x5a3a4a), trim = Color::hex(0xe0b060);
    cairo_t* cr = c.cr();
    for (int car = 0; car < 2; ++car) {
        // The cars start at x = 88 and 154, each 60 long, which leaves a gap of 6 between them.
        double x = 88 + car * 66;
        c.roundRect(x, 8, 60, 18, 2);
        c.body(car ? Color::hex(0x7a4a3a) : Color::hex(0x6a4a6a), 0.8, 0.25);
        for (int w = 0; w < 4; ++w) {
            c.roundRect(x + 6 + w * 13, 12, 8, 6, 1);
            c.fill(Color(1, 0.85, 0.5, 0.9));
        }
    }
    c.roundRect(14, 10, 60, 16, 3);
    c.body(body, 0.8, 0.25);
    // The cab overlaps the back of the boiler and is drawn after it, so it stands in front. The
    // chimney and the front wedge follow for the same reason.
    c.roundRect(52, 2, 24, 24, 2);
    c.body(body.lighter(0.1), 0.8, 0.25);
    c.roundRect(56, 6, 10, 8, 1);
    c.fill(Color(1, 0.85, 0.5, 0.9));
    c.roundRect(22, 0, 8, 12, 1);
    c.body(Color::hex(0x333040), 0.8, 0.3);
    c.polygon({{6, 26}, {16, 18}, {16, 26}});
    c.body(trim, 0.6, 0.2);
    source(cr, trim);
    cairo_set_line_width(cr, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 15);
    cairo_line_to(cr, 74, 15);
    cairo_stroke(cr);
    // The wheels come last so that they cover the lower edges of engine and cars. With centre 28
    // and radius 5 they reach y = 33, just inside the 34-point picture.
    for (double x : {24.0, 40.0, 60.0, 98.0, 136.0, 164.0, 202.0}) {
        c.circle(x, 28, 5);
        c.body(Color::hex(0x2a2430), 0.8, 0.3);
        c.circle(x, 28, 1.5);
        c.fill(trim);
    }
}

void airship(Canvas& c) {
    Color hull = Color::hex(0xd0584a);
    c.ellipse(38, 14, 30, 12);
    c.body(hull, 1.2, 0.3);
    c.ellipse(38, 14, 30, 12);
    c.gloss(0.5);
    cairo_t* cr = c.cr();
    source(cr, hull.darker(0.4));
    cairo_set_line_width(cr, 0.8);
    for (double y : {9.0, 19.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, y);
        // The upper line bends up and the lower one down, following the bulge of the hull.
        cairo_curve_to(cr, 30, y + (y < 14 ? -3 : 3), 46, y + (y < 14 ? -3 : 3), 64, y);
        cairo_stroke(cr);
    }
    c.polygon({{66, 14}, {78, 4}, {78, 24}});
    c.body(Color::hex(0xe8c060), 1.0, 0.3);
    c.roundRect(28, 28, 22, 8, 2);
    c.body(Color::hex(0x7a5a3a), 1.0, 0.3);
    source(cr, Color::hex(0x3a2a20));
    // Two short lines run from y = 25, inside the hull, to the top of the cabin at 28, so the
    // cabin appears to hang from it.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 25);
    cairo_line_to(cr, 32, 28);
    cairo_move_to(cr, 48, 25);
    cairo_line_to(cr, 46, 28);
    cairo_stroke(cr);
    for (double x : {32.0, 38.0, 44.0}) {
        c.circle(x, 32, 1.4);
        c.fill(Color(1, 0.9, 0.5));
    }
    c.ellipse(6, 14, 2, 6);
    c.body(Color::hex(0xb0b8c8), 0.6, 0.3);
}

void sparkle(Canvas& c, int kind) {
    // Everything scales with half the width, so the canvas must be square. The glow fills it and
    // fades to nothing at the edge.
    double s = c.width() / 2.0;
    c.circle(s, s, s);
    c.radial(Color(1, 1, 0.8, 0.6), Color(1, 1, 0.8, 0), s, s, s);
    if (kind == 1) {
        // The smaller the inner radius against the outer, the thinner the rays: 0.18 against 0.95
        // gives a sharp four-pointed glint, while kind 2 has a fuller star.
        c.star(s, s, s * 0.95, s * 0.18, 4);
        c.fill(Color(1, 1, 0.92));
    } else if (kind == 2) {
        c.star(s, s, s * 0.7, s * 0.3, 5);
        c.body(Color::hex(0xfff3a0), 0.6, 0.2);
    } else {
        c.circle(s, s, s * 0.3);
        c.fill(Color(1, 1, 1));
        // An eighth of a turn puts the four rays on the diagonals.
        c.star(s, s, s * 0.8, s * 0.12, 4, M_PI / 4);
        c.fill(Color(0.85, 0.9, 1, 0.9));
    }
}

void lamp(Canvas& c, bool warm) {
    double w = c.width(), h = c.height(), cx = w / 2;
    cairo_t* cr = c.cr();
    // The beam: narrow at the lamp, wide and faint far away.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 5, h - 16);
    cairo_line_to(cr, 2, 0);
    cairo_line_to(cr, w - 2, 0);
    cairo_line_to(cr, cx + 5, h - 16);
    cairo_close_path(cr);
    // The gradient runs upwards from the lamp, from alpha 0.7 to 0 at the top edge. In a 260-point
    // picture that is from y = 244 to 0.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h - 16, 0, 0);
    Color beam = warm ? Color(1, 0.9, 0.55) : Color(0.8, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, beam.r, beam.g, beam.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, beam.r, beam.g, beam.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Brass lamp head on its foot.
    c.roundRect(cx - 9, h - 22, 18, 12, 4);
    c.body(Color::hex(0xd6a84a), 1.0, 0.35);
    c.circle(cx, h - 22, 5);
    c.fill(beam.lighter(0.5));
    c.roundRect(cx - 4, h - 11, 8, 11, 2);
    c.body(Color::hex(0x8a6a3a), 1.0, 0.3);
}

void frameColumn(Canvas& c, Rng& rng, bool left) {
    double w = c.width(), h = c.height();
    Color stone = Color::hex(0x3c3f58);
    c.roundRect(0, 0, w, h, 0);
    // An outline of 0 leaves out the stroke, so no dark line runs around the stone. The path
    // survives this call, and the clip below relies on it.
    c.body(stone, 0, 0.15);
    c.clip();
    Material::bricks(c, stone.darker(0.4), 22, 40);
    Material::speckle(c, rng, stone.darker(0.3), stone.lighter(0.3), 160);
    // The clip has to end before the trim is drawn, and this also restores the line settings
    // changed meanwhile.
    c.unclip();
    // The metal strip goes on the side facing the scene: at x = 73 on the 80-wide left column and
    // at 0 on the right one.
    double edge = left ? w - 7 : 0;
    c.roundRect(edge, 0, 7, h, 0);
    c.body(Color::hex(0xc8a050), 0.8, 0.35);
    // Rivets start 14 points down and repeat every 40, which makes 8 on a column 310 high.
    for (double y = 14; y < h; y += 40) Material::rivet(c, edge + 3.5, y, 1.6);
}

void topFrame(Canvas& c, Rng& rng) {
    double w = c.width(), h = c.height();
    Color stone = Color::hex(0x3c3f58);
    c.roundRect(0, 0, w, h, 0);
    c.body(stone, 0, 0.15);
    c.clip();
    Material::speckle(c, rng, stone.darker(0.3), stone.lighter(0.3), 200);
    c.unclip();
    // The strip takes the lowest 6 points, and the rivets sit on its middle line, 3 points above
    // the bottom edge. At width 640 there are 16 of them.
    c.roundRect(0, h - 6, w, 6, 0);
    c.body(Color::hex(0xc8a050), 0.8, 0.35);
    for (double x = 20; x < w; x += 40) Material::rivet(c, x, h - 3, 1.5);
}
}  // namespace

void DecorArt::registerAll(AssetList& l) {
    l.picture("scene/train.png", 220, 34, [](Canvas& c, Rng&) { train(c); });
    l.picture("scene/feiting.png", 80, 38, [](Canvas& c, Rng&) { airship(c); });
    const int starSize[3] = {20, 16, 14};
    // k counts from 1 to match both the file names and the kinds in sparkle, so the size table is
    // read at k - 1.
    for (int k = 1; k <= 3; ++k)
        l.picture("scene/star_" + std::to_string(k) + ".png", starSize[k - 1], starSize[k - 1],
                  [k](Canvas& c, Rng&) { sparkle(c, k); });
    l.picture("scene/gs_1.png", 90, 260, [](Canvas& c, Rng&) { lamp(c, true); });
    l.picture("scene/gs_2.png", 90, 260, [](Canvas& c, Rng&) { lamp(c, false); });
    l.picture("scene/wall_left.png", 80, 310, [](Canvas& c, Rng& r) { frameColumn(c, r, true); });
    l.picture("scene/wall_right.png", 80, 310, [](Canvas& c, Rng& r) { frameColumn(c, r, false); });
    l.picture("scene/wall_top.png", 640, 14, topFrame);
    l.picture("scene/eyeline.png", 140, 6, [](Canvas& c, Rng&) {
        // Fourteen dots, 10 points apart, fade towards the right. The last one still has fill
        // alpha 0.235 and outline alpha 0.11, so both stay above zero. More dots would need a
        // smaller step and a wider picture.
        for (int i = 0; i < 14; ++i) {
            c.circle(5 + i * 10, 3, 2.2);
            c.fill(Color(1, 1, 1, 0.95 - i * 0.055));
            c.stroke(Color(0.1, 0.1, 0.2, 0.5 - i * 0.03), 0.6);
        }
    });
    // One dot of the eye line: the aim guide draws its paths with it.
    l.picture("scene/aimdot.png", 6, 6, [](Canvas& c, Rng&) {
        // Same radius, fill and outline as the first dot of the line above. Keep the two alike so
        // that both guides match.
        c.circle(3, 3, 2.2);
        c.fill(Color(1, 1, 1, 0.95));
        c.stroke(Color(0.1, 0.1, 0.2, 0.5), 0.6);
    });
    l.picture("scene/target.png", 26, 26, [](Canvas& c, Rng&) {
        cairo_t* cr = c.cr();
        c.circle(13, 13, 9);
        // The ring is stroked twice on one path. The wide dark stroke shows as a 0.9-point rim on
        // both sides of the red one, which keeps the mark visible on bright backgrounds.
        c.stroke(Color(0.1, 0.05, 0.05, 0.6), 4);
        c.stroke(Color::hex(0xff4a3a), 2.2);
        // Four ticks, a quarter turn apart, run from radius 5 to 12.5 and so cross the ring at 9,
        // leaving the middle open for the dot.
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2;
            cairo_new_path(cr);
            cairo_move_to(cr, 13 + std::cos(a) * 5, 13 + std::sin(a) * 5);
            cairo_line_to(cr, 13 + std::cos(a) * 12.5, 13 + std::sin(a) * 12.5);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
        c.circle(13, 13, 1.8);
        c.fill(Color::hex(0xff4a3a));
    });
    l.picture("scene/streak.png", 32, 16, [](Canvas& c, Rng&) {
        // The gradient varies only from top to bottom, clear at both edges and brightest in the
        // middle, so every column of the picture is the same.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 16);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr(), g);
        cairo_paint(c.cr());
        cairo_pattern_destroy(g);
    });
}
