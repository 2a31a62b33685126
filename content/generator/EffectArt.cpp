/*
 * Draws a cage that rattles and later opens around its companion, an explosion, smoke, a bubble, a
 * spinner and small digits, and registers each picture under its file name. registerAll passes a
 * frame index to a drawing function, which works out the entire pose from that index, so frames
 * share no state here and do not depend on drawing order. Both cage animations are built from the
 * same helpers, called back to front: base, companion, bars, then padlock. The frame counts in
 * registerAll and the thresholds and divisors inside the drawing functions belong together, so
 * change them as a pair.
 */
#include "EffectArt.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Material.h"

namespace {
// The cage frame is 51 x 94: with the sprite's anchor (0.5, 0.25) placed 6 points above the body,
// the 35 x 35 cage at the bottom of the frame covers its 35 x 35 body exactly; the space above is
// where the opening animation happens. While opening the anchor moves to (0.5, 0.4), so those
// frames draw the cage 14 points higher to keep it in place.
constexpr int kCageW = 51, kCageH = 94;
// The left margin centres the cage: 8 + 35 / 2 = 25.5, which is half of the 51-point frame.
constexpr double kCageLeft = 8, kCageSize = 35;

// baseY is the line the companion stands on and jump lifts the entire figure above it. wave runs
// from 0 (at rest) to 1 and moves ears and paws together. Parts are painted from back to front, so
// the head covers the roots of the ears and the paws end up over the body.
void bunny(Canvas& c, double cx, double baseY, double jump, double wave, bool blink, bool happy) {
    cairo_t* cr = c.cr();
    Color fur = Color::hex(0xfbe3ef), inner = Color::hex(0xff9cc4);
    double y = baseY - jump;
    // Ears.
    for (int s = -1; s <= 1; s += 2) {
        // The origin moves to the root of the ear before the rotation, so the ear swings about
        // that point. The factor s mirrors the tilt: at wave 1 the ears lean 0.4 radians to either
        // side, at wave 0 only 0.25.
        double tilt = s * (0.25 + wave * 0.15);
        cairo_save(cr);
        cairo_translate(cr, cx + s * 3.5, y - 17);
        cairo_rotate(cr, tilt);
        c.ellipse(0, -6, 2.8, 7);
        c.body(fur, 0.9, 0.2);
        c.ellipse(0, -6, 1.3, 5);
        c.fill(inner);
        cairo_restore(cr);
    }
    // Body and head.
    c.ellipse(cx, y - 4, 7, 5.5);
    c.body(fur, 0.9, 0.2);
    c.circle(cx, y - 13, 7.5);
    c.body(fur, 1.0, 0.2);
    c.circle(cx, y - 13, 7.5);
    c.gloss(0.3);
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 3, ey = y - 14;
        if (blink || happy) {
            cairo_new_path(cr);
            // With y pointing down, the angles from pi to 2 pi give the upper half of the circle,
            // a cheerful arch, while 0 to pi gives the lower half, a closed lid. happy wins when
            // both flags are set.
            cairo_arc(cr, ex, ey + (happy ? 0.8 : 0), 1.5, happy ? M_PI : 0, happy ? 2 * M_PI : M_PI);
            cairo_set_source_rgba(cr, 0.2, 0.1, 0.2, 1);
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        } else {
            c.ellipse(ex, ey, 1.4, 1.9);
            c.fill(Color::hex(0x2a1a30));
            c.circle(ex + 0.4, ey - 0.7, 0.5);
            c.fill(Color(1, 1, 1));
        }
        c.circle(cx + s * 5, y - 11, 1.3);
        c.fill(Color(1, 0.5, 0.6, 0.6));
    }
    c.circle(cx, y - 11.5, 0.9);
    c.fill(Color::hex(0xe05a8a));
    // Paws: up and waving when happy or rattling.
    for (int s = -1; s <= 1; s += 2) {
        double px = cx + s * (6 + wave * 2), py = y - 6 - wave * 8;
        c.circle(px, py, 2);
        c.body(fur, 0.7, 0.2);
    }
}

// lift raises dome, ring, bars and band as one piece, because top and the lower end of the bars
// both subtract it. The wooden base is drawn separately by cageBase and therefore stays on the
// ground.
void cageBars(Canvas& c, double x, double bottom, double alpha, double lift) {
    cairo_t* cr = c.cr();
    double top = bottom - kCageSize - lift, w = kCageSize;
    Color iron = Color::hex(0x4d5668).withAlpha(alpha);
    // Dome and ring.
    cairo_new_path(cr);
    cairo_arc(cr, x + w / 2, top + 12, w / 2 - 1, M_PI, 2 * M_PI);
    cairo_set_source_rgba(cr, iron.r, iron.g, iron.b, alpha);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    c.circle(x + w / 2, top + 2.2, 2.2);
    c.stroke(Color::hex(0xc8a050).withAlpha(alpha), 1.4);
    for (int i = 0; i < 6; ++i) {
        double bx = x + 3 + i * (w - 6) / 5;
        // Finds how far the dome's arc rises above its centre at this bar, so that the bar ends
        // under the curve. The outermost bar is 14.5 from the middle and the radius is 16.5,
        // giving sqrt(272.25 - 210.25), about 7.9; the inner ones reach about 16.2. The max keeps
        // the root's argument from going negative if the sizes change.
        double dy = std::sqrt(std::max(0.0, std::pow(w / 2 - 1, 2) - std::pow(bx - x - w / 2, 2)));
        cairo_new_path(cr);
        cairo_move_to(cr, bx, top + 12 - dy + 1);
        cairo_line_to(cr, bx, bottom - 4 - lift);
        Color d = iron.darker(0.5);
        cairo_set_source_rgba(cr, d.r, d.g, d.b, alpha);
        cairo_set_line_width(cr, 2.6);
        // The path must survive this wide dark stroke, because the narrower light stroke below
        // runs along it again and leaves 0.6 of dark edge on either side.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 0.72, 0.78, 0.88, alpha);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    c.roundRect(x + 1, top + 11, w - 2, 3, 1);
    c.body(Color::hex(0xc8a050).withAlpha(alpha), 0.6, 0.3);
}

void cageBase(Canvas& c, double x, double bottom) {
    c.roundRect(x, bottom - 5, kCageSize, 5, 1.5);
    c.body(Color::hex(0x5a3a2a), 0.8, 0.3);
    c.roundRect(x + 2, bottom - 6, kCageSize - 4, 2, 1);
    c.body(Color::hex(0xc8a050), 0.5, 0.3);
}

void padlock(Canvas& c, double cx, double cy, double angle) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Moving the origin to the lock's centre first makes the rotation turn it in place; the
    // coordinates below are relative to that point.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -2.5, 2.6, M_PI, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.6, 0.65, 1);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    c.roundRect(-3.8, -2.5, 7.6, 6, 1.2);
    c.body(Color::hex(0xe0b040), 0.7, 0.3);
    c.circle(0, 0.3, 0.9);
    c.fill(Color::hex(0x3a2a10));
    cairo_restore(cr);
}

void cageClose(Canvas& c, int i) {
    // Idle loop: the companion jumps and rattles the bars, then settles as it began.
    double bottom = kCageH;
    // Half a sine wave over frames 4 to 9: the height is 0 at frame 4, about 5.7 at frames 6 and
    // 7, and 0 again at frame 9. The last frames match frame 0 apart from the blink at 11, so the
    // loop closes without a jump.
    double jump = (i >= 4 && i <= 9) ? std::sin((i - 4) / 5.0 * M_PI) * 6 : 0;
    double wave = (i >= 4 && i <= 9) ? 1 : 0;
    // Odd frames push the cage right and even ones left. The base takes half of this shift and the
    // bars all of it, so the bars seem to rattle on their base.
    double shake = (i >= 5 && i <= 8) ? ((i % 2) ? 1.0 : -1.0) : 0;
    cageBase(c, kCageLeft + shake * 0.5, bottom);
    bunny(c, kCageLeft + kCageSize / 2, bottom - 5, jump, wave, i == 11, false);
    cageBars(c, kCageLeft + shake, bottom, 1.0, 0);
    padlock(c, kCageLeft + kCageSize / 2 + shake, bottom - 10, shake * 0.2);
}

void cageOpen(Canvas& c, int i) {
    double bottom = kCageH - 14;
    double x = kCageLeft, cx = x + kCageSize / 2;
    cageBase(c, x, bottom);
    // The cage lifts away from frame 3 and fades; the companion leaps and cheers.
    double lift = i < 3 ? 0 : std::min(1.0, (i - 3) / 6.0);
    // The leap covers frames 6 to 12 and peaks at 16 points on frame 9, the first frame in which
    // lift has reached 1 and the bars are no longer drawn.
    double jump = (i >= 6 && i <= 12) ? std::sin((i - 6) / 6.0 * M_PI) * 16 : 0;
    bool happy = i >= 5;
    bunny(c, cx, bottom - 5, jump, happy ? 1 : 0, false, happy);
    if (lift < 1) cageBars(c, x, bottom, 1 - lift, lift * 40);
    if (i < 3) {
        padlock(c, cx + (i == 1 ? 1 : 0), bottom - 10, i * 0.3);
    } else if (i < 8) {
        double k = (i - 3) / 5.0;
        // The lock flies off to the right on a shallow arc: -18k + 20k² lifts it by about 4 points
        // near k = 0.45 and then lets it drop, while the angle grows to 4.8 radians at frame 7.
        padlock(c, cx + 14 * k, bottom - 10 - 18 * k + 20 * k * k, k * 6);
    }
    if (i >= 8 && i <= 16) {
        for (int h = 0; h < 3; ++h) {
            // k runs from 0 at frame 8 to 1 at frame 16, so the three stars climb 30 points,
            // shrink, and have zero alpha on the last frame of the range.
            double k = (i - 8) / 8.0;
            double hx = cx - 12 + h * 12, hy = bottom - 30 - k * 30 - h * 5;
            c.star(hx, hy, 3.2 * (1 - k * 0.5), 1.3, 5, k);
            c.fill(Color(1, 0.85, 0.3, 1 - k));
        }
    }
}

void explosion(Canvas& c, int i) {
    double cx = 56, cy = 56, t = i / 7.0;
    // Smoke first so the fireball burns in front of it.
    if (i >= 2) {
        double k = (i - 2) / 5.0;
        for (int p = 0; p < 9; ++p) {
            // Nine steps of 0.7 radians make 6.3, roughly a full turn, so the puffs surround the
            // centre evenly. The sparks below (10 x 0.63) and the puffs in smoke (7 x 0.9) are
            // spaced by the same reckoning.
            double a = p * 0.7 + 0.3, d = 16 + k * 28, r = 9 + k * 9;
            double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.85 - k * 6;
            c.circle(x, y, r);
            c.radial(Color(0.62, 0.58, 0.6, 0.85 * (1 - k)), Color(0.35, 0.32, 0.36, 0.6 * (1 - k)),
                     x - r / 3, y - r / 3, r);
        }
    }
    // One fireball radius per frame; the i <= 5 test keeps the index inside these six entries. The
    // glow reaches 47 x 1.2 = 56.4 at its largest, just past the 56 points to the frame's edge,
    // but its outer colour has zero alpha there.
    const double radius[6] = {20, 32, 42, 47, 44, 30};
    if (i <= 5) {
        double r = radius[i], fade = i <= 2 ? 1.0 : 1.0 - (i - 2) / 4.0;
        c.circle(cx, cy, r * 1.2);
        c.radial(Color(1, 0.8, 0.3, 0.6 * fade), Color(1, 0.35, 0.1, 0.0), cx, cy, r * 1.2);
        c.star(cx, cy, r, r * 0.62, 12, i * 0.4);
        c.radial(Color(1, 0.97, 0.7, fade), Color(1, 0.42, 0.1, 0.85 * fade), cx, cy, r);
        c.stroke(Color(0.75, 0.2, 0.05, 0.6 * fade), 1.2);
        c.circle(cx, cy, r * 0.45);
        c.radial(Color(1, 1, 1, fade), Color(1, 0.9, 0.45, 0.2 * fade), cx, cy, r * 0.45);
    }
    for (int e = 0; e < 10; ++e) {
        double a = e * 0.63, d = 14 + t * 42;
        c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d, 2.4 * (1 - t) + 0.4);
        c.fill(Color(1, 0.85, 0.35, 1 - t));
    }
}

void smoke(Canvas& c, int i) {
    double t = i / 7.0;
    for (int p = 0; p < 7; ++p) {
        double a = p * 0.9, d = 6 + t * 18, r = 7 + t * 9;
        double x = 32 + std::cos(a) * d, y = 34 + std::sin(a) * d * 0.7 - t * 6;
        c.circle(x, y, r);
        c.radial(Color(1, 1, 1, 0.95 * (1 - t)), Color(0.8, 0.82, 0.9, 0.55 * (1 - t)), x - r / 3, y - r / 3,
                 r);
    }
}

void bubble(Canvas& c) {
    c.circle(32, 32, 30);
    c.radial(Color(0.6, 0.95, 1, 0.08), Color(0.4, 0.8, 1, 0.45), 32, 32, 30);
    c.stroke(Color(0.75, 0.95, 1, 0.85), 1.6);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 24, M_PI * 1.1, M_PI * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c.circle(44, 18, 2.5);
    c.fill(Color(1, 1, 1, 0.8));
}

void spinner(Canvas& c, int n) {
    for (int k = 0; k < 12; ++k) {
        // Dot 0 is the bright, large head and dot 11 the faintest. Adding 1 to n turns the ring
        // back by 30 degrees, and n = 12 completes the circle, so the frame after 12 is 1 again.
        double a = (k - n) * M_PI / 6;
        double age = std::fmod(k + 12, 12) / 11.0;
        double x = 16 + std::cos(a) * 11, y = 16 + std::sin(a) * 11;
        c.circle(x, y, 1.6 + 1.4 * (1 - age));
        c.fill(Color(1, 1, 1, 0.25 + 0.75 * (1 - age)));
    }
}

void digit(Canvas& c, const std::string& glyph) {
    c.text(glyph, c.width() / 2.0, c.height() / 2.0, c.height() * 0.92, Color::hex(0xffd23a),
           Color::hex(0x7a3a00), 1.6, c.width() - 1);
    // A warm glint on top of the yellow.
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), 0, 0, c.width(), c.height() * 0.45);
    cairo_clip(c.cr());
    // Repeats the glyph at exactly the same place and size, without an outline, while the clip
    // lets only the top 45 percent through. If the two calls drift apart, the glint no longer fits
    // the digit.
    c.text(glyph, c.width() / 2.0, c.height() / 2.0, c.height() * 0.92, Color::hex(0xfff3b0), Color(), 0,
           c.width() - 1);
    cairo_restore(c.cr());
}

// Builds a zero-padded name, for example "effect/smoke/smoke0003.png" for index 3. snprintf cuts a
// result longer than 127 characters short instead of overrunning the buffer.
std::string frame(const char* prefix, int i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s%04d.png", prefix, i);
    return buf;
}
}  // namespace

void EffectArt::registerAll(AssetList& l) {
    // The lambdas capture the index by value, so each keeps its own frame number after the loop
    // variable has moved on.
    for (int i = 0; i < 14; ++i)
        l.picture(frame("effect/cage_close/cage_close", i), kCageW, kCageH,
                  [i](Canvas& c, Rng&) { cageClose(c, i); });
    for (int i = 0; i < 18; ++i)
        l.picture(frame("effect/cage_open/cage_open", i), kCageW, kCageH,
                  [i](Canvas& c, Rng&) { cageOpen(c, i); });
    for (int i = 0; i < 8; ++i)
        l.picture(frame("effect/tnt_explode/tnt_explode", i), 112, 112,
                  [i](Canvas& c, Rng&) { explosion(c, i); });
    for (int i = 0; i < 8; ++i)
        l.picture(frame("effect/smoke/smoke", i), 64, 64, [i](Canvas& c, Rng&) { smoke(c, i); });
    l.picture(frame("effect/baohu/baohu", 0), 64, 64, [](Canvas& c, Rng&) { bubble(c); });
    for (int n = 1; n <= 12; ++n)
        l.picture("gt_zr" + std::to_string(n) + ".png", 32, 32, [n](Canvas& c, Rng&) { spinner(c, n); });
    for (int d = 0; d <= 9; ++d)
        l.picture("digit/4/digit4_" + std::to_string(d) + ".png", 14, 20,
                  [d](Canvas& c, Rng&) { digit(c, std::to_string(d)); });
    l.picture("digit/4/digit4_add.png", 14, 20, [](Canvas& c, Rng&) { digit(c, "+"); });
}
