/*
 * Draws the animation frames of a goblin, a knight with a separate shield, an imp with its gas,
 * and a ghost, and registers them by file name. One function per figure covers both living and
 * dead poses: registerAll turns the frame index into a phase, a sway or a progress from 0 to 1 and
 * passes it in with the flags. Where a dead figure has to topple or spin, the function transforms
 * the cairo context first and then draws the ordinary standing figure through it, restoring the
 * context afterwards. Limbs, crossed eyes and dizzy stars come from shared helpers. Painting order
 * decides what overlaps what.
 */
#include "EnemyArt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Strokes the segment twice, first darker and 1.4 wider, then in its own colour, which leaves a
// rim of 0.7 on both sides. The round cap stays set in the context afterwards; goblin and knight
// call this between cairo_save and cairo_restore, so it does not leak out of them.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, const Color& c, double w) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Color d = c.darker(0.6);
    cairo_set_source_rgba(cr, d.r, d.g, d.b, c.a);
    cairo_set_line_width(cr, w + 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, w);
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Draws two crosses centred s to the left and right of x, with arms reaching 1.4 from the centre.
// Both diagonals go into one path and are stroked together.
void xEyes(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.1, 1);
    cairo_set_line_width(cr, 1.1);
    for (double ex : {x - s, x + s}) {
        cairo_new_path(cr);
        cairo_move_to(cr, ex - 1.4, y - 1.4);
        cairo_line_to(cr, ex + 1.4, y + 1.4);
        cairo_move_to(cr, ex + 1.4, y - 1.4);
        cairo_line_to(cr, ex - 1.4, y + 1.4);
        cairo_stroke(cr);
    }
}

void dizzyStars(Canvas& c, double x, double y, double phase) {
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians put three stars about a third of a turn apart. The orbit is 7 wide
        // but only 2.5 high, so it reads as a ring seen from the side; phase turns it.
        double a = phase + i * 2.1;
        c.star(x + std::cos(a) * 7, y + std::sin(a) * 2.5, 2.4, 1.0, 5);
        c.fill(Color::hex(0xffe066));
    }
}

// Goblin runner, 40 x 50; its 16 x 36 body box is the lower part of the frame.
void goblin(Canvas& c, double phase, bool dead, double fall) {
    // phase drives the running cycle, while fall, from 0 to 1, matters only when dead is set. The
    // figure is laid out upright with its feet near y = 49, and the transforms below do the rest.
    cairo_t* cr = c.cr();
    Color skin = Color::hex(0x6cbf4a), cloth = Color::hex(0x7a4a2a), cap = Color::hex(0x9a3a2a);
    cairo_save(cr);
    if (dead) {
        // Topple backwards about the feet, shrunk a little so the fallen body stays in the frame.
        cairo_translate(cr, 20 + fall * 14, 49);
        // cairo applies these calls to the drawing in reverse: the feet at (20, 49) go to the
        // origin, then the figure is shrunk, turned and put back. At fall = 1 it lies at about 83
        // degrees with its head to the left and its feet moved from x 20 to 34, which makes room
        // for the body.
        cairo_rotate(cr, -fall * 1.45);
        cairo_scale(cr, 1 - fall * 0.22, 1 - fall * 0.22);
        cairo_translate(cr, -20, -49);
    }
    // The stride s and the bounce b are a quarter cycle apart: the body is 1.5 points up when the
    // feet pass under it (phase 0) and lowest when they are furthest apart (phase pi / 2). A dead
    // goblin does not bounce.
    double s = std::sin(phase), b = dead ? 0 : std::fabs(std::cos(phase)) * 1.5;
    cairo_translate(cr, 0, -b);
    line(cr, 19, 38, 16 - s * 5, 48.5, cloth.darker(0.2), 3.6);
    line(cr, 21, 38, 24 + s * 5, 48.5, cloth, 3.6);
    // The rear hand moves right while the rear foot moves left, since s has opposite signs in the
    // two, so arms and legs swing against each other. Drawn before the tunic, the arm disappears
    // behind it at the shoulder.
    line(cr, 18, 29, 13 + s * 4, 35, skin.darker(0.15), 3.0);
    c.roundRect(14, 24, 13, 16, 5);
    c.body(cloth, 1.1, 0.3);
    c.roundRect(13.5, 33, 14, 3, 1);
    c.body(Color::hex(0x3a2a1a), 0.5, 0.2);
    // Head with long ears and a red cap.
    c.polygon({{12, 15}, {2, 9}, {12, 20}});
    c.body(skin, 0.9, 0.3);
    c.polygon({{28, 15}, {38, 9}, {28, 20}});
    c.body(skin, 0.9, 0.3);
    c.circle(20, 16, 9);
    c.body(skin, 1.1, 0.3);
    c.circle(20, 16, 9);
    c.gloss(0.3);
    c.polygon({{11, 12}, {20, 1}, {29, 12}});
    c.body(cap, 0.9, 0.3);
    c.circle(20, 1.8, 1.8);
    c.fill(Color::hex(0xffe066));
    if (dead) {
        xEyes(c, 22, 16, 3);
        dizzyStars(c, 20, 5, fall * 6);
    } else {
        for (double ex : {19.5, 25.0}) {
            c.circle(ex, 16, 2.2);
            c.fill(Color::hex(0xfff3a0));
            c.circle(ex + 0.6, 16, 1.0);
            c.fill(Color::hex(0x1a1010));
        }
        cairo_new_path(cr);
        cairo_arc(cr, 22, 20.5, 2.5, 0.2, M_PI - 0.2);
        cairo_set_source_rgba(cr, 0.2, 0.05, 0.05, 1);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    // Front arm with a curved dagger.
    double ax = 27 - s * 3, ay = 35;
    // The blade hangs from the hand position ax, so it follows the swing. The arm is drawn after
    // it and covers the grip. A dead goblin keeps the arm but not the dagger.
    if (!dead) {
        cairo_new_path(cr);
        cairo_move_to(cr, ax, ay);
        cairo_curve_to(cr, ax + 4, ay - 3, ax + 7, ay - 8, ax + 6, ay - 12);
        cairo_line_to(cr, ax + 2, ay - 2);
        cairo_close_path(cr);
        c.body(Color::hex(0xd0d8e4), 0.6, 0.35);
    }
    line(cr, 22, 29, ax, ay, skin, 3.0);
    cairo_restore(cr);
}

// Armoured shield bearer, 40 x 50 with the same box as the goblin.
void knight(Canvas& c, double sway, bool defend, bool dead) {
    cairo_t* cr = c.cr();
    Color steel = Color::hex(0x8a97ab), dark = Color::hex(0x4a5468), plume = Color::hex(0xd8382e);
    cairo_save(cr);
    if (dead) {
        // The same feet pivot, angle and scale as a goblin at fall = 1, fixed because the fallen
        // knight has a single frame.
        cairo_translate(cr, 34, 49);
        cairo_rotate(cr, -1.45);
        cairo_scale(cr, 0.78, 0.78);
        cairo_translate(cr, -20, -49);
    }
    // The figure is moved down by crouch while the lower ends of the legs subtract it again: 45 +
    // 2.5 = 47.5. The feet therefore stay on the ground and the legs shorten as the body sinks.
    double crouch = defend ? 2.5 : 0;
    cairo_translate(cr, 0, crouch + sway * 0.6);
    line(cr, 17, 38, 15, 47.5 - crouch, dark, 4.2);
    line(cr, 23, 38, 25, 47.5 - crouch, dark, 4.2);
    c.roundRect(11, 22, 18, 18, 5);
    c.body(steel, 1.2, 0.35);
    c.roundRect(11, 22, 18, 18, 5);
    c.gloss(0.4);
    c.roundRect(10.5, 33, 19, 3, 1);
    c.body(Color::hex(0x6a3a20), 0.6, 0.2);
    // Helmet with horns, a visor slit and a plume.
    c.polygon({{11, 9}, {5, 2}, {9, 11}});
    c.body(Color::hex(0xf2e2c0), 0.8, 0.2);
    c.polygon({{29, 9}, {35, 2}, {31, 11}});
    c.body(Color::hex(0xf2e2c0), 0.8, 0.2);
    // The plume and the horns are painted before the helmet, which then hides where they join it.
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 4);
    cairo_curve_to(cr, 12, 0, 8, 4, 6, 10);
    cairo_set_source_rgba(cr, plume.r, plume.g, plume.b, 1);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    c.roundRect(10, 5, 20, 19, 8);
    c.body(steel, 1.2, 0.35);
    c.roundRect(10, 5, 20, 19, 8);
    c.gloss(0.45);
    c.roundRect(16, 12, 13, 3.2, 1.5);
    c.fill(Color::hex(0x1a1a24));
    if (dead) {
        xEyes(c, 23, 13.5, 2.6);
    } else {
        for (double ex : {20.0, 25.5}) {
            c.circle(ex, 13.6, 1.1);
            c.fill(Color::hex(0xff5a3a));
        }
    }
    // Arm: resting on a mace, or braced forward behind the shield.
    if (defend) {
        line(cr, 24, 28, 33, 26, steel.darker(0.1), 4.0);
    } else {
        // The shaft's end and the mace head share the same sway offset; change both or the head
        // separates from its handle.
        line(cr, 18, 26, 10 + sway, 18, Color::hex(0x5a3a22), 2.0);
        c.circle(10 + sway, 17, 3.6);
        c.body(dark, 0.8, 0.3);
        line(cr, 24, 28, 27, 36, steel.darker(0.1), 4.0);
    }
    cairo_restore(cr);
}

// The shield: 10 x 28 box at (16, -14) from the anchor (0.5, 0.6) of a 48 x 50 frame.
void shield(Canvas& c) {
    // The anchor lies at x = 48 x 0.5 = 24 and 50 x 0.6 = 30 above the bottom edge. The box centre
    // is then at 24 + 16 = 40 and 30 - 14 = 16 above the bottom, or y = 34 counted from the top.
    // Subtracting half of 10 x 28 gives the corner (35, 20).
    double x = 35, y = 50 - 30, w = 10, h = 28;
    c.roundRect(x - 1, y, w + 2, h, 3);
    c.body(Color::hex(0x9aa6bb), 1.2, 0.35);
    c.roundRect(x + 1.5, y + 3, w - 3, h - 6, 2);
    c.body(Color::hex(0x2d5bb5), 0.6, 0.3);
    c.star(x + w / 2, y + h / 2, 3.2, 1.4, 5);
    c.fill(Color::hex(0xffd54a));
    c.roundRect(x - 1, y, w + 2, h, 3);
    c.gloss(0.5);
}

// Flying imp, 32 x 25; wings flap, the hat's chimney puffs gas at the top right.
void imp(Canvas& c, double flap, bool dead, double t) {
    cairo_t* cr = c.cr();
    Color body = Color::hex(0xb04fd0), wing = Color::hex(0x5a2a80);
    cairo_save(cr);
    if (dead) {
        // Spins and shrinks the imp about (16, 14), close to its middle: at t = 1 it has turned 4
        // radians and is 0.55 of its size.
        cairo_translate(cr, 16, 14);
        cairo_rotate(cr, t * 4);
        cairo_scale(cr, 1 - t * 0.45, 1 - t * 0.45);
        cairo_translate(cr, -16, -14);
    }
    // The wing tip moves by the full wy and the lower points by half or less, while the root at bx
    // stays put, so the wing bends instead of sliding.
    double wy = std::sin(flap) * 4;
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors the outline about x = 16. The tips reach x = 0 and x = 32, the full width
        // of the frame, so a wider wing would be cut off.
        double bx = 16 + side * 5;
        c.polygon({{bx, 13},
                   {16 + side * 16, 8 + wy},
                   {16 + side * 13, 14 + wy * 0.5},
                   {16 + side * 15, 17 + wy * 0.3},
                   {bx, 17}});
        c.body(wing, 0.8, 0.3);
    }
    c.circle(16, 15, 8.5);
    c.body(body, 1.1, 0.3);
    c.circle(16, 15, 8.5);
    c.gloss(0.45);
    // Witch hat with a little chimney.
    c.polygon({{8, 9}, {24, 9}, {21, 1}});
    c.body(Color::hex(0x2a1a40), 0.8, 0.3);
    c.roundRect(6, 8, 20, 2.6, 1.2);
    c.body(Color::hex(0x2a1a40), 0.6, 0.3);
    c.roundRect(22.5, 0.5, 3, 4, 0.8);
    c.body(Color::hex(0x6a6a7a), 0.5, 0.3);
    if (dead) {
        xEyes(c, 16, 15, 3);
    } else {
        for (double ex : {13.0, 19.0}) {
            c.circle(ex, 15, 2.2);
            c.fill(Color::hex(0xfff6a0));
            c.circle(ex + 0.4, 15.3, 1.0);
            c.fill(Color::hex(0x201020));
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 13.5, 19.5);
        cairo_line_to(cr, 14.5, 21);
        cairo_line_to(cr, 15.5, 19.5);
        cairo_line_to(cr, 16.5, 21);
        cairo_line_to(cr, 17.5, 19.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Runs after cairo_restore, so the puffs spread in plain frame coordinates and do not spin or
    // shrink with the body.
    if (dead && t > 0.4) {
        // Rescales t from 0.4..1 to 0..1. The first puffs appear on frame 4 (t = 0.44, k = 0.07),
        // and on frame 9 they have spread fully and their alpha is 0.
        double k = (t - 0.4) / 0.6;
        for (int i = 0; i < 5; ++i) {
            double a = i * 1.26;
            c.circle(16 + std::cos(a) * 10 * k, 14 + std::sin(a) * 8 * k, 3.5 * (1 - k) + 0.5);
            c.fill(Color(0.9, 0.8, 1, 0.7 * (1 - k)));
        }
    }
}

// Ghost lady, 30 x 34: a floating veil with long hair and a pink bow.
void ghost(Canvas& c, bool dead) {
    cairo_t* cr = c.cr();
    // Death thins only the veil and the hair; the bow and the crossed eyes keep their full
    // strength. No transform is used, so this function needs no save and restore.
    double a = dead ? 0.45 : 0.92;
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 30);
    cairo_curve_to(cr, 4, 16, 6, 3, 15, 3);
    cairo_curve_to(cr, 24, 3, 26, 16, 24, 30);
    // Sews the wavy hem from right to left in four steps of 4.5. The curves end at x = 19.5, 15,
    // 10.5 and 6, which brings the path back under its starting point before it is closed.
    for (int i = 0; i < 4; ++i) cairo_curve_to(cr, 22 - i * 4.5, 34, 21 - i * 4.5, 29, 19.5 - i * 4.5, 31);
    cairo_close_path(cr);
    c.body(Color(0.93, 0.95, 1.0, a), 1.1, 0.2);
    // Long dark hair framing the face.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 20);
    cairo_curve_to(cr, 7, 8, 11, 4.5, 15, 4.5);
    cairo_curve_to(cr, 19, 4.5, 23, 8, 22, 20);
    cairo_curve_to(cr, 20, 12, 10, 12, 8, 20);
    cairo_close_path(cr);
    c.body(Color(0.2, 0.15, 0.35, a), 0.6, 0.2);
    c.polygon({{17, 6}, {23, 3}, {23, 9}});
    c.body(Color::hex(0xff6fa8), 0.6, 0.3);
    c.polygon({{17, 6}, {11, 3}, {11, 9}});
    c.body(Color::hex(0xff6fa8), 0.6, 0.3);
    if (dead) {
        xEyes(c, 15, 17, 3);
    } else {
        for (double ex : {12.5, 17.5}) {
            c.ellipse(ex, 17, 1.4, 2.0);
            c.fill(Color::hex(0x2a2050));
        }
        c.ellipse(15, 22, 1.5, 1.1);
        c.fill(Color::hex(0x6a3050));
        for (double ex : {10.5, 19.5}) {
            c.circle(ex, 20, 1.5);
            c.fill(Color(1, 0.5, 0.6, 0.5));
        }
    }
}

void gas(Canvas& c, int frame) {
    double t = frame / 5.0;
    for (int i = 0; i < 3; ++i) {
        // The three puffs follow one another a third of a cycle apart, and fmod sends a finished
        // one back to the start: on frame 2, puff 2 has 0.4 + 0.667 = 1.067 and becomes 0.067. As
        // k grows a puff rises, widens and thins out. Frame 5 has t = 1 and wraps to the layout of
        // frame 0.
        double k = std::fmod(t + i / 3.0, 1.0);
        double x = 6 + k * 10 + i * 2, y = 20 - k * 14, r = 2.5 + k * 4.5;
        c.circle(x, y, r);
        c.radial(Color(0.85, 1.0, 0.6, 1.0 - 0.7 * k), Color(0.45, 0.75, 0.3, 0.8 - 0.6 * k), x - r / 3,
                 y - r / 3, r);
        c.stroke(Color(0.3, 0.5, 0.2, 0.6 * (1 - k)), 0.7);
    }
}

// Pads the index to four digits, so frame 7 of the run becomes "enemy1/run/enemy1_run0007.png".
std::string frame(const char* prefix, int i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s%04d.png", prefix, i);
    return buf;
}
}  // namespace

void EnemyArt::registerAll(AssetList& l) {
    // Eight steps of pi / 4 make one full stride, so frame 7 leads straight back into frame 0.
    for (int i = 0; i < 8; ++i)
        l.picture(frame("enemy1/run/enemy1_run", i), 40, 50,
                  [i](Canvas& c, Rng&) { goblin(c, i * M_PI / 4, false, 0); });
    // The fall is complete at frame 4 (4 / 4 = 1); min holds that pose for frames 5 to 8.
    for (int i = 0; i < 9; ++i)
        l.picture(frame("enemy1/dead1/enemy1_dead1", i), 40, 50,
                  [i](Canvas& c, Rng&) { goblin(c, 0, true, std::min(1.0, i / 4.0)); });
    // The sine at quarter turns gives 0, 1, 0, -1: out, back, out the other way. The defending
    // knight uses half the swing of the ready one.
    for (int i = 0; i < 4; ++i) {
        l.picture(frame("enemy2/ready/enemy2_ready", i), 40, 50,
                  [i](Canvas& c, Rng&) { knight(c, std::sin(i * M_PI / 2) * 1.2, false, false); });
        l.picture(frame("enemy2/defend/enemy2_defend", i), 40, 50,
                  [i](Canvas& c, Rng&) { knight(c, std::sin(i * M_PI / 2) * 0.6, true, false); });
    }
    l.picture(frame("enemy2/dead1/enemy2_dead1", 0), 40, 50,
              [](Canvas& c, Rng&) { knight(c, 0, false, true); });
    l.picture("enemy2/shield.png", 48, 50, [](Canvas& c, Rng&) { shield(c); });
    for (int i = 0; i < 4; ++i)
        l.picture(frame("enemy3/ready/enemy3_ready", i), 32, 25,
                  [i](Canvas& c, Rng&) { imp(c, i * M_PI / 2, false, 0); });
    // Dividing by 9 lets the last of the ten frames reach t = 1 exactly.
    for (int i = 0; i < 10; ++i)
        l.picture(frame("enemy3/dead1/enemy3_dead1", i), 32, 25,
                  [i](Canvas& c, Rng&) { imp(c, 0, true, i / 9.0); });
    for (int i = 0; i < 6; ++i)
        l.picture(frame("enemy3/gas/enemy3_gas", i), 24, 24, [i](Canvas& c, Rng&) { gas(c, i); });
    l.picture(frame("enemy4/ready/enemy4_ready", 0), 30, 34, [](Canvas& c, Rng&) { ghost(c, false); });
    l.picture(frame("enemy4/dead1/enemy4_dead1", 0), 30, 34, [](Canvas& c, Rng&) { ghost(c, true); });
}
