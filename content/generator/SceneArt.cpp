/*
 * Paints layered landscapes and interiors with cairo and the Canvas helpers, and registers each
 * one as a named picture with its size and drawing callback. Scenes are built back to front, a
 * full-canvas gradient first where there is one, then nearer shapes over farther ones, so the
 * order of calls is the depth order. The random helpers draw from the one Rng passed in, so an
 * added, removed or moved draw changes the random shapes that come after it in that picture.
 */
#include "SceneArt.h"

#include <cmath>
#include <string>
#include <tuple>

#include "Material.h"

namespace {
constexpr int kW = 640, kH = 320;  // wide enough for 16:9 and more around the 480-point design

void source(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Stops are fractions of the span y0 to y1: 0.55 over 0 to 320 lands at y 176. cairo_paint covers
// the whole surface, not just that span, so this must come before anything else in a picture.
void sky(Canvas& c, double y0, double y1, std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(g, s.first, s.second.r, s.second.g, s.second.b, s.second.a);
    cairo_set_source(c.cr(), g);
    cairo_paint(c.cr());
    cairo_pattern_destroy(g);
}

void starField(Canvas& c, Rng& rng, int count, double maxY) {
    for (int i = 0; i < count; ++i) {
        // Each star takes four draws, counting the alpha below, so a new count shifts the random
        // values of everything drawn later.
        double x = rng.range(0, c.width()), y = rng.range(0, maxY), r = rng.range(0.4, 1.4);
        c.circle(x, y, r);
        c.fill(Color(1, 1, 0.9, rng.range(0.35, 0.95)));
    }
}

// A silhouette ridge across the picture: base height plus a few sine bumps.
void ridge(Canvas& c, Rng& rng, double base, double amp, const Color& color, double bottom) {
    cairo_t* cr = c.cr();
    // The two sine weights add up to 1, so the crest stays within amp of base: 250 and 18 keep it
    // between y 232 and 268. f1 gives broad hills and f2 shorter bumps. The 4-pixel step lands
    // exactly on the right edge of a 640-pixel picture.
    double p1 = rng.range(0, 6), p2 = rng.range(0, 6), f1 = rng.range(0.008, 0.014),
           f2 = rng.range(0.025, 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottom);
    for (double x = 0; x <= c.width(); x += 4)
        cairo_line_to(cr, x, base - amp * (0.6 * std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)));
    cairo_line_to(cr, c.width(), bottom);
    cairo_close_path(cr);
    c.body(color, 0, 0.12);
}

void castle(Canvas& c, double x, double baseY, double s, const Color& color) {
    cairo_t* cr = c.cr();
    source(cr, color);
    // Draws the shaft, then a roof that overhangs by 2 units on each side and rises 1.1 times the
    // width: the 22-wide middle tower gets a roof 24.2 high.
    auto tower = [&](double tx, double w, double h) {
        cairo_rectangle(cr, tx, baseY - h, w, h);
        cairo_fill(cr);
        cairo_move_to(cr, tx - 2 * s, baseY - h);
        cairo_line_to(cr, tx + w / 2, baseY - h - w * 1.1);
        cairo_line_to(cr, tx + w + 2 * s, baseY - h);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    cairo_rectangle(cr, x, baseY - 30 * s, 90 * s, 30 * s);
    cairo_fill(cr);
    tower(x - 6 * s, 16 * s, 52 * s);
    tower(x + 32 * s, 22 * s, 74 * s);
    tower(x + 80 * s, 16 * s, 46 * s);
    // Lit windows.
    source(cr, Color(1.0, 0.85, 0.4, 0.9));
    // Each pair is the offset right of x and the height of the window's top edge above baseY. They
    // must match the wall and towers above: 47, 62 sits in the 74-high middle tower.
    for (auto w : {std::make_pair(40.0, 50.0), std::make_pair(47.0, 62.0), std::make_pair(0.0, 36.0),
                   std::make_pair(85.0, 34.0), std::make_pair(60.0, 20.0), std::make_pair(20.0, 18.0)}) {
        cairo_rectangle(cr, x + w.first * s, baseY - w.second * s, 3 * s, 5 * s);
        cairo_fill(cr);
    }
}

void cloud(Canvas& c, double x, double y, double s, const Color& color) {
    // Each puff is filled on its own, so translucent colour builds up where puffs overlap: two
    // layers of alpha 0.16 give about 0.29.
    for (auto b : {std::make_tuple(0.0, 0.0, 18.0), std::make_tuple(16.0, -6.0, 14.0),
                   std::make_tuple(30.0, 2.0, 12.0), std::make_tuple(-14.0, 4.0, 11.0)}) {
        c.ellipse(x + std::get<0>(b) * s, y + std::get<1>(b) * s, std::get<2>(b) * s * 1.4,
                  std::get<2>(b) * s * 0.7);
        c.fill(color);
    }
}

void moon(Canvas& c, double x, double y, double r) {
    c.circle(x, y, r * 2.6);
    c.radial(Color(1, 0.95, 0.75, 0.35), Color(1, 0.95, 0.75, 0), x, y, r * 2.6);
    c.circle(x, y, r);
    c.radial(Color(1, 0.98, 0.85), Color(0.93, 0.85, 0.6), x - r * 0.3, y - r * 0.3, r * 1.3);
    // Here cr is a crater, not the cairo context: x offset, y offset and radius as fractions of r.
    // At r 24 the first lies 7.2 left and 4.8 down, with radius 5.28.
    for (auto cr : {std::make_tuple(-0.3, 0.2, 0.22), std::make_tuple(0.35, -0.2, 0.15),
                    std::make_tuple(0.1, 0.45, 0.12)}) {
        c.circle(x + std::get<0>(cr) * r, y + std::get<1>(cr) * r, std::get<2>(cr) * r);
        c.fill(Color(0.85, 0.76, 0.52, 0.6));
    }
}

void nightSky(Canvas& c, Rng& rng) {
    sky(c, 0, kH, {{0, Color::hex(0x0a1236)}, {0.55, Color::hex(0x23357a)}, {1, Color::hex(0x5b6fb5)}});
    starField(c, rng, 140, 220);
    moon(c, 505, 62, 24);
    cloud(c, 140, 90, 1.3, Color(0.75, 0.8, 1, 0.16));
    cloud(c, 420, 140, 1.0, Color(0.75, 0.8, 1, 0.14));
    ridge(c, rng, 250, 18, Color::hex(0x27306a), kH);
    castle(c, 250, 262, 1.0, Color::hex(0x1a2050));
    ridge(c, rng, 280, 12, Color::hex(0x161c45), kH);
}

// Nothing here is random; the unnamed Rng parameter keeps the signature shared by the scene
// callbacks.
void hall(Canvas& c, Rng&) {
    sky(c, 0, kH, {{0, Color::hex(0x35121d)}, {0.6, Color::hex(0x6a2533)}, {1, Color::hex(0x4a1824)}});
    cairo_t* cr = c.cr();
    // Damask diamonds on the wall.
    for (int y = 0; y < 250; y += 24)
        for (int x = (y / 24) % 2 ? 12 : 0; x < kW; x += 24) {
            c.polygon({{x + 12.0, y + 2.0}, {x + 20.0, y + 12.0}, {x + 12.0, y + 22.0}, {x + 4.0, y + 12.0}});
            c.fill(Color(1, 0.75, 0.45, 0.06));
        }
    // Arched windows with moonlight.
    for (int i = 0; i < 4; ++i) {
        double x = 75 + i * 165, y = 60, w = 56, h = 120;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x, y + w / 2);
        // With y pointing down, going from pi to two pi passes over the top, joining the left side
        // to the right as a half circle.
        cairo_arc(cr, x + w / 2, y + w / 2, w / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
        c.body(Color::hex(0x3b5aa8), 0, 0.3);
        c.stroke(Color::hex(0xd6a84a), 4);
        source(cr, Color::hex(0xd6a84a));
        cairo_set_line_width(cr, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, x + w / 2, y);
        cairo_line_to(cr, x + w / 2, y + h);
        cairo_move_to(cr, x, y + h * 0.55);
        cairo_line_to(cr, x + w, y + h * 0.55);
        cairo_stroke(cr);
    }
    // Banners hanging between the windows.
    for (int i = 0; i < 4; ++i) {
        // colour is a 0 or 1 flag held in a double: even banners are gold with a dark red star,
        // odd ones blue with a yellow star.
        double x = 141 + i * 165, colour = i % 2;
        c.polygon({{x - 12, 30}, {x + 12, 30}, {x + 12, 96}, {x, 86}, {x - 12, 96}});
        c.body(colour ? Color::hex(0x2d4f9e) : Color::hex(0xc8a040), 1.0, 0.25);
        c.star(x, 56, 7, 3, 5);
        c.fill(colour ? Color::hex(0xffd54a) : Color::hex(0x6a2533));
    }
    // Pillars between the windows.
    for (int i = 0; i < 5; ++i) {
        double x = -8 + i * 165;
        c.roundRect(x, 20, 34, 250, 3);
        c.body(Color::hex(0x8a5a3a), 1.2, 0.3);
        c.roundRect(x - 5, 14, 44, 12, 3);
        c.body(Color::hex(0xd6a84a), 1.0, 0.35);
        c.roundRect(x - 5, 262, 44, 12, 3);
        c.body(Color::hex(0xd6a84a), 1.0, 0.35);
    }
    // Wainscot panels.
    c.roundRect(-2, 228, kW + 4, 100, 0);
    c.body(Color::hex(0x5a3320), 0, 0.2);
    // Panels are 48 wide at a pitch of 58. The last runs from 586 to 634, leaving the same 6-pixel
    // margin as on the left.
    for (int x = 6; x < kW; x += 58) {
        c.roundRect(x, 240, 48, 34, 3);
        c.body(Color::hex(0x6e4029), 1.0, 0.2);
    }
    c.roundRect(-2, 226, kW + 4, 6, 0);
    c.body(Color::hex(0xd6a84a), 0, 0.3);
}

void desertForeground(Canvas& c, Rng& rng) {
    // Only the foreground dunes: the sky and the train behind are separate pictures drawn further back.
    ridge(c, rng, 118, 5, Color::hex(0xe3ad62), kH);
    ridge(c, rng, 150, 10, Color::hex(0xd49650), kH);
    // Cacti.
    for (auto x : {90.0, 380.0, 560.0}) {
        // The exact comparison with 380.0 holds because x is copied from that same literal; it
        // makes the middle cactus the largest.
        double y = 140, s = (x == 380.0) ? 1.2 : 0.9;
        Color g = Color::hex(0x4e9a48);
        c.roundRect(x - 4 * s, y - 34 * s, 8 * s, 40 * s, 4 * s);
        c.body(g, 1.0, 0.3);
        c.roundRect(x - 14 * s, y - 24 * s, 6 * s, 16 * s, 3 * s);
        c.body(g, 1.0, 0.3);
        c.roundRect(x + 8 * s, y - 30 * s, 6 * s, 14 * s, 3 * s);
        c.body(g, 1.0, 0.3);
    }
    ridge(c, rng, 200, 12, Color::hex(0xc4803f), kH);
    Material::speckle(c, rng, Color(0.6, 0.4, 0.2, 0.4), Color(1, 0.9, 0.7, 0.4), 300);
}

void desertSky(Canvas& c, Rng& rng) {
    // Uses c.height() rather than kH because this picture is registered only 150 high.
    sky(c, 0, c.height(),
        {{0, Color::hex(0xf08a4b)}, {0.6, Color::hex(0xf9c46b)}, {1, Color::hex(0xfde3a0)}});
    c.circle(470, 70, 26);
    c.radial(Color(1, 1, 0.85), Color(1, 0.8, 0.4), 470, 70, 30);
    c.circle(470, 70, 60);
    c.radial(Color(1, 0.95, 0.7, 0.35), Color(1, 0.9, 0.6, 0), 470, 70, 60);
    // Distant mesas.
    cairo_t* cr = c.cr();
    Color mesa = Color::hex(0xb4626b).withAlpha(0.85);
    for (auto m : {std::make_tuple(40.0, 95.0, 120.0), std::make_tuple(250.0, 105.0, 90.0),
                   std::make_tuple(520.0, 92.0, 140.0)}) {
        double x = std::get<0>(m), top = std::get<1>(m), w = std::get<2>(m);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 20, c.height());
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + w, top + 4);
        cairo_line_to(cr, x + w + 25, c.height());
        cairo_close_path(cr);
        c.body(mesa, 0, 0.1);
    }
    ridge(c, rng, 128, 6, Color::hex(0xe9b872), c.height());
}

void starryNight(Canvas& c, Rng& rng) {
    sky(c, 0, kH, {{0, Color::hex(0x12062b)}, {0.5, Color::hex(0x3d1a66)}, {1, Color::hex(0x8a3d8c)}});
    cairo_t* cr = c.cr();
    // Aurora ribbons.
    for (int k = 0; k < 3; ++k) {
        // The wavy top edge runs left to right and the lower edge back again, closing a ribbon.
        // The top dips at most to base + 16 and the lower edge rises at most to base + 28, so they
        // never cross.
        double base = 70 + k * 28;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, base);
        for (double x = 0; x <= kW; x += 8) cairo_line_to(cr, x, base + 16 * std::sin(x * 0.012 + k * 1.7));
        for (double x = kW; x >= 0; x -= 8) cairo_line_to(cr, x, base + 40 + 12 * std::sin(x * 0.015 + k));
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, base, 0, base + 50);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.4, 1.0, 0.8, 0.22);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.4, 1.0, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    starField(c, rng, 220, 250);
    // A ringed planet.
    c.circle(215, 70, 22);
    c.radial(Color::hex(0xffb3d9), Color::hex(0x8a3d8c), 205, 60, 30);
    source(cr, Color(1, 0.85, 0.95, 0.7));
    cairo_set_line_width(cr, 2.5);
    // The squash applies while the arc is built, giving an ellipse with radii 36 and 10.8.
    // cairo_restore undoes the scale but keeps the path, so the line is an even 2.5 wide; stroking
    // before it would thin the line at top and bottom.
    cairo_save(cr);
    cairo_translate(cr, 215, 70);
    cairo_scale(cr, 1, 0.3);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
    // Crystal mountains.
    Color crystal = Color::hex(0x24154a);
    for (int i = 0; i < 9; ++i) {
        // h runs from 10 to 50 and 60 is added to it below, so the peaks lie between y 250 and
        // 200.
        double x = i * 80 - 20 + rng.range(-10, 10), h = rng.range(10, 50), w = rng.range(50, 80);
        c.polygon(
            {{x - w / 2, 320}, {x - w * 0.1, 320 - h - 60}, {x + w * 0.15, 320 - h - 50}, {x + w / 2, 320}});
        c.body(crystal.mix(Color::hex(0x4a2a7a), rng.uniform() * 0.6), 0, 0.25);
        c.polygon({{x - w * 0.1, 320 - h - 60}, {x + w * 0.15, 320 - h - 50}, {x, 320}});
        c.fill(Color(1, 1, 1, 0.08));
    }
}

// stage counts from 0; 3 and any value without a case get the violet rock. Each case fills the
// whole strip first and paints its thin top band last, over the texture.
void ground(Canvas& c, Rng& rng, int stage) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    switch (stage) {
        case 0: {  // grassy hill at night
            c.roundRect(0, 0, w, h, 0);
            c.body(Color::hex(0x2d5a3c), 0, 0.25);
            for (double x = 0; x < w; x += 3) {
                // Blade tips lie at 7 - g, so g from 3 to 7 puts them between y 4 and 0, inside
                // the picture.
                double g = rng.range(3, 7);
                c.polygon({{x, 4}, {x + 1.5, 4 - g + 3}, {x + 3, 4}});
                c.fill(Color::hex(0x4c8a4e));
            }
            c.roundRect(0, 3, w, 3, 0);
            c.fill(Color::hex(0x5fa35d));
            break;
        }
        case 1: {  // polished floor boards
            c.roundRect(0, 0, w, h, 0);
            c.body(Color::hex(0x7a4a2a), 0, 0.2);
            c.clip();
            Material::woodGrain(c, rng, Color::hex(0x7a4a2a), true);
            c.unclip();
            source(cr, Color(0.2, 0.1, 0.05, 0.6));
            cairo_set_line_width(cr, 1);
            for (double x = 0; x < w; x += 48) {
                cairo_new_path(cr);
                // x is a multiple of 48, so x % 96 is 0 for every other joint, and those move 20
                // to the right. Joints fall at 20, 48, 116, 144 and so on, which makes the boards
                // uneven in length.
                cairo_move_to(cr, x + (static_cast<int>(x) % 96 ? 0 : 20), 4);
                cairo_line_to(cr, x + (static_cast<int>(x) % 96 ? 0 : 20), h);
                cairo_stroke(cr);
            }
            c.roundRect(0, 0, w, 4, 0);
            c.body(Color::hex(0xd6a84a), 0, 0.3);
            break;
        }
        case 2: {  // sand
            c.roundRect(0, 0, w, h, 0);
            c.body(Color::hex(0xd99a52), 0, 0.2);
            c.clip();
            Material::strata(c, rng, Color(0.6, 0.35, 0.15, 0.35));
            Material::speckle(c, rng, Color(0.55, 0.35, 0.2, 0.5), Color(1, 0.9, 0.7, 0.5), 250);
            c.unclip();
            c.roundRect(0, 0, w, 3, 0);
            c.fill(Color::hex(0xf2c27a));
            break;
        }
        default: {  // violet rock with crystals
            c.roundRect(0, 0, w, h, 0);
            c.body(Color::hex(0x3d2667), 0, 0.25);
            c.clip();
            Material::facets(c, rng, Color::hex(0x3d2667));
            c.unclip();
            // The step is drawn anew after each crystal. At least 30 apart and at most 16 wide,
            // crystals cannot overlap.
            for (double x = 12; x < w; x += rng.range(30, 60)) {
                double s = rng.range(4, 8);
                c.polygon({{x - s, 6}, {x, -s * 0.2}, {x + s, 6}, {x, 10}});
                c.body(Color::hex(0x9f7ae0), 0.8, 0.4);
            }
            c.roundRect(0, 0, w, 3, 0);
            c.fill(Color::hex(0x8d6ad0));
            break;
        }
    }
}

}  // namespace

void SceneArt::registerAll(AssetList& l) {
    l.picture("scene/bg1.png", kW, kH, nightSky);
    l.picture("scene/bg2.png", kW, kH, hall);
    l.picture("scene/bg3.png", kW, kH, desertForeground);
    l.picture("scene/bg4.png", kW, kH, starryNight);
    l.picture("scene/bg3_1.png", kW, 150, desertSky);
    // File names count from 1 and stages from 0, so stage 0 becomes ground1.png. s is captured by
    // value because the callback can outlive the loop variable.
    for (int s = 0; s < 4; ++s)
        l.picture("scene/ground" + std::to_string(s + 1) + ".png", kW, 35,
                  [s](Canvas& c, Rng& r) { ground(c, r, s); });
}
