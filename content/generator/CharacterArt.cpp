/*
 * Draws the ninjas in code, with one drawing routine fed by two inputs: a look, which sets colours
 * and gear, and a pose, which sets arm, lean, stride and held weapon for a frame. Registration
 * walks over characters, weapons and frame numbers and stores a drawing callback for each picture.
 * Portraits and avatars reuse the same figure under a different scale and offset. All body
 * coordinates refer to a 64 x 64 frame with the feet at y = 62, so moving a body part means
 * checking those offsets too.
 */
#include "CharacterArt.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "WeaponArt.h"

namespace {
// What sets one ninja apart from another. The flags switch whole pieces of drawing on or off in
// ninja().
struct Look {
    Color suit, band, skin, belt;
    bool goggles = false, bombBelt = false, ghost = false;
};

// Values other than 0 and 1 all get the ghost look. Its suit has alpha 0.82, so overlapping parts
// show through one another.
Look lookOf(int c) {
    Look l;
    l.skin = Color::hex(0xf5cfa6);
    l.belt = Color::hex(0xd6a84a);
    if (c == 0) {
        l.suit = Color::hex(0x2d4f9e);
        l.band = Color::hex(0xe53935);
    } else if (c == 1) {
        l.suit = Color::hex(0xb8402a);
        l.band = Color::hex(0xffc928);
        l.belt = Color::hex(0x5a3a22);
        l.goggles = l.bombBelt = true;
    } else {
        l.suit = Color(0.86, 0.86, 1.0, 0.82);
        l.band = Color::hex(0x9b4dff);
        l.skin = Color::hex(0x2a2350);
        l.ghost = true;
    }
    return l;
}

// kNone has no case of its own in heldWeapon and falls to the default, which draws nothing.
enum Held { kNone, kOne, kTri, kBomb };

// The defaults describe a relaxed stance with one dart in hand. Pose builders change only the
// fields they need, so a new default shows up in every pose that doesn't set that field.
struct Pose {
    double bob = 0;     // points up
    double arm = 60;    // throwing arm, degrees (0 forward, 90 down, -90 up)
    double lean = 0;    // degrees, forward positive
    double tail = 0;    // headband tail wave phase
    double stride = 0;  // leg spread
    Held held = kOne;
    bool swoosh = false;  // motion arc at the release
};

// Draws the line twice: first darker and 1.6 wider, then in its own colour. That leaves a rim of
// 0.8 on each side, so a width of 4.2 has 5.8 beneath it.
void limb(cairo_t* cr, double x1, double y1, double x2, double y2, const Color& col, double w) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, col.darker(0.6).r, col.darker(0.6).g, col.darker(0.6).b, col.a);
    cairo_set_line_width(cr, w + 1.6);
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
    cairo_set_line_width(cr, w);
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// The hand position is in body coordinates and the angle in radians. The weapon sits slightly
// beyond the hand along the arm. The three darts share one point and differ only in angle, by
// steps of 0.45, which spreads them into a fan.
void heldWeapon(Canvas& c, Held held, double hx, double hy, double armRad) {
    switch (held) {
        case kOne:
            WeaponArt::dart(c, hx + std::cos(armRad) * 3, hy + std::sin(armRad) * 3, armRad - 0.4, 0.75);
            break;
        case kTri:
            for (double d : {-0.45, 0.0, 0.45})
                WeaponArt::dart(c, hx + std::cos(armRad) * 2, hy + std::sin(armRad) * 2, armRad - 0.4 + d,
                                0.65);
            break;
        case kBomb:
            WeaponArt::bomb(c, hx + std::cos(armRad) * 3, hy + std::sin(armRad) * 3, 4.2, true);
            break;
        default:
            break;
    }
}

// The ninja, facing right, feet on y = 62 of a 64 x 64 frame.
void ninja(Canvas& c, const Look& k, const Pose& p) {
    cairo_t* cr = c.cr();
    // All pose movement is applied to the context inside this save, so the coordinates below stay
    // those of the upright figure and the caller's transform returns at the end.
    cairo_save(cr);
    cairo_translate(cr, 0, -p.bob);
    // Lean about the feet.
    cairo_translate(cr, 32, 62);
    // With y pointing down, a positive angle turns clockwise, which tips the head to the right,
    // the way the ninja faces.
    cairo_rotate(cr, p.lean * M_PI / 180);
    cairo_translate(cr, -32, -62);

    if (k.ghost) {
        c.circle(32, 38, 24);
        c.radial(Color(0.6, 0.9, 1, 0.35), Color(0.6, 0.9, 1, 0), 32, 38, 24);
    }
    // The far limbs use a darker suit colour so that they recede behind the body.
    Color suitDark = k.suit.darker(0.25);
    // Back arm and back leg first.
    limb(cr, 29, 41, 24, 49, suitDark, 4.2);
    // Stride moves the two feet apart by equal amounts: 2.5 puts this one at 24.5 and the front
    // one at 39.5. The foot ellipses further down repeat the offsets and must change with them.
    limb(cr, 30, 51, 27 - p.stride, 60.5, suitDark, 4.6);
    // Headband tails flowing behind the head.
    for (int i = 0; i < 2; ++i) {
        // The sine swings the tail's control points by up to 2.5 points. Adding i puts the second
        // tail out of step with the first.
        double w = std::sin(p.tail + i) * 2.5;
        cairo_new_path(cr);
        cairo_move_to(cr, 22, 21);
        cairo_curve_to(cr, 16, 20 + w, 12, 24 - w + i * 3, 7, 22 + w + i * 4);
        cairo_set_source_rgba(cr, k.band.darker(0.5).r, k.band.darker(0.5).g, k.band.darker(0.5).b, 1);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, k.band.r, k.band.g, k.band.b, 1);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // Front leg, torso.
    limb(cr, 34, 51, 37 + p.stride, 60.5, k.suit, 4.6);
    c.roundRect(25, 36, 15, 17, 5);
    c.body(k.suit, 1.2, 0.3);
    c.roundRect(24.5, 47, 16, 3.2, 1.2);
    c.body(k.belt, 0.6, 0.3);
    if (k.bombBelt) {
        cairo_new_path(cr);
        cairo_move_to(cr, 27, 37);
        cairo_line_to(cr, 39, 47);
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.12, 1);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        // The bombs sit along the strap, as fractions of the way from (27, 37) to (39, 47): 0.55
        // lands at (33.6, 42.5).
        for (double t : {0.2, 0.55, 0.9}) {
            c.circle(27 + 12 * t, 37 + 10 * t, 2.1);
            c.body(Color::hex(0x23252e), 0.4, 0.3);
        }
    }
    // Feet.
    c.ellipse(27 - p.stride, 61, 3.4, 1.8);
    c.body(suitDark.darker(0.3), 0.5, 0.2);
    c.ellipse(38 + p.stride, 61, 3.6, 1.8);
    c.body(suitDark.darker(0.3), 0.5, 0.2);

    // Head: hood with an eye slit facing right.
    c.circle(32, 26, 12);
    c.body(k.suit, 1.3, 0.3);
    c.roundRect(27, 22.5, 15.5, 7.5, 3.5);
    c.fill(k.skin);
    if (k.ghost) {
        for (double ex : {33.5, 39.0}) {
            c.circle(ex, 26.3, 2.6);
            c.radial(Color(0.7, 1, 1, 1), Color(0.3, 0.8, 1, 0), ex, 26.3, 2.6);
            c.circle(ex, 26.3, 1.1);
            c.fill(Color(0.9, 1, 1));
        }
    } else {
        for (double ex : {33.5, 39.0}) {
            c.ellipse(ex, 26.4, 1.5, 2.0);
            c.fill(Color::hex(0x1c1c28));
            c.circle(ex + 0.5, 25.6, 0.55);
            c.fill(Color(1, 1, 1));
        }
        // Brows give the face its determination.
        cairo_new_path(cr);
        cairo_move_to(cr, 31.5, 23.4);
        cairo_line_to(cr, 35, 24.2);
        cairo_move_to(cr, 37.5, 24.2);
        cairo_line_to(cr, 41, 23.4);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 1);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    // The eyes replaced the head's path, so the circle is built again. The shine goes over the
    // face but under the headband, which is drawn next.
    c.circle(32, 26, 12);
    c.gloss(0.35);
    // Headband with its metal plate.
    c.roundRect(20.5, 18.5, 23, 4, 1.5);
    c.body(k.band, 0.7, 0.3);
    if (k.goggles) {
        for (double gx : {31.0, 38.0}) {
            c.circle(gx, 17.5, 3.2);
            c.body(Color::hex(0x6a4a2a), 0.6, 0.3);
            c.circle(gx, 17.5, 2.1);
            c.radial(Color(0.8, 1, 1), Color(0.2, 0.6, 0.8), gx - 0.6, 16.8, 2.5);
        }
    } else {
        c.roundRect(33, 18.8, 6, 3.4, 0.8);
        c.body(Color::hex(0xc9d3e0), 0.5, 0.35);
    }

    // Throwing arm.
    double a = p.arm * M_PI / 180;
    // The hand lies 9 points from the shoulder. An arm of 60 degrees puts it near (39.5, 47.8),
    // and negative angles raise it above the shoulder.
    double sx = 35, sy = 40, hx = sx + std::cos(a) * 9, hy = sy + std::sin(a) * 9;
    // The arc starts at -2.6 radians, about -149 degrees, close to the -150 of the wind-up frame,
    // and ends at the present arm angle, so it traces the swing just made.
    if (p.swoosh) {
        cairo_new_path(cr);
        cairo_arc(cr, sx, sy, 14, -2.6, a);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // The weapon comes before arm and fist, so the hand appears to close over it.
    heldWeapon(c, p.held, hx, hy, a);
    limb(cr, sx, sy, hx, hy, k.suit, 4.2);
    c.circle(hx, hy, 2.3);
    // The ghost's skin colour is a dark face tone, so its hand takes the suit colour instead.
    c.body(k.ghost ? k.suit : k.skin, 0.6, 0.2);
    cairo_restore(cr);
}

// Any name other than "one" or "tri" counts as the bomb, so a new weapon needs its own line here.
Held heldOf(const std::string& weapon) {
    if (weapon == "one") return kOne;
    if (weapon == "tri") return kTri;
    return kBomb;
}

// For the three idle frames the arm goes 62, 58, 54 degrees, and only the middle frame lifts the
// body by a point.
Pose stayPose(Held held, int frame) {
    Pose p;
    p.held = held;
    p.bob = (frame == 1) ? 1.0 : 0.0;
    p.arm = 62 - frame * 4;
    p.tail = frame * 2.1;
    return p;
}

// The weapon leaves the hand on the third frame (index 2): wind-up, release, follow-through.
Pose emitPose(Held held, int frame, int count) {
    Pose p;
    p.tail = frame * 1.3;
    if (frame == 0) {
        // Minus 70 degrees holds the arm up in front. The next frame's -150 takes it up and behind
        // the head.
        p.arm = -70;
        p.lean = -4;
        p.held = held;
    } else if (frame == 1) {
        p.arm = -150;
        p.lean = -8;
        p.stride = 1.5;
        p.held = held;
    } else if (frame == 2) {
        p.arm = -12;
        p.lean = 9;
        p.stride = 2.5;
        p.held = kNone;
        p.swoosh = true;
    } else {
        // Runs to exactly 1 on the last frame. With 8 frames, frames 3 to 7 give 0.2 to 1, and the
        // arm sinks from 28 to 60 degrees, close to the idle pose's 62. This branch starts at
        // frame 3, so count is at least 4 and the divisor stays positive.
        double t = double(frame - 2) / (count - 3);
        p.arm = 20 + 40 * t;
        p.lean = 9 * (1 - t);
        p.stride = 2.5 * (1 - t);
        p.held = (frame >= count - 2) ? held : kNone;  // the next weapon comes back to hand
        p.bob = (frame == 3) ? 1.0 : 0.0;
    }
    return p;
}

std::string frameName(int c, const std::string& anim, int i) {
    char buf[160];
    // The animation name is both folder and file prefix: character 0, "ninja_one_stay", frame 2
    // gives ninja/ninja0/ninja_one_stay/ninja_one_stay0002.png. A result too long for the buffer
    // would be cut short.
    std::snprintf(buf, sizeof buf, "ninja/ninja%d/%s/%s%04d.png", c, anim.c_str(), anim.c_str(), i);
    return buf;
}

void portrait(Canvas& c, int who) {
    double w = c.width(), h = c.height();
    Color glow = who == 0 ? Color::hex(0x6fa8ff) : who == 1 ? Color::hex(0xffa040) : Color::hex(0xc08cff);
    c.circle(w / 2, h / 2, std::min(w, h) * 0.48);
    c.radial(glow.withAlpha(0.75), glow.withAlpha(0), w / 2, h / 2, std::min(w, h) * 0.48);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Maps the body frame so that its centre line x = 32 falls on the picture's middle and the
    // feet line y = 62 ends 2 points above the bottom edge. At height 96 the scale is about 1.71.
    double s = h / 56.0;
    cairo_translate(cr, w / 2 - 32 * s, h - 62 * s - 2);
    cairo_scale(cr, s, s);
    Pose p;
    p.held = who == 1 ? kBomb : who == 2 ? kTri : kOne;
    p.arm = 35;
    ninja(c, lookOf(who), p);
    cairo_restore(cr);
}

// Width serves for both axes, so the picture must be square.
void avatar(Canvas& c, int who) {
    double w = c.width();
    Color ring = who == 0 ? Color::hex(0x3b6fd1) : who == 1 ? Color::hex(0xd8582e) : Color::hex(0x8a4fd1);
    c.circle(w / 2, w / 2, w / 2 - 1);
    c.body(ring.lighter(0.5), 1.2, 0.2);
    cairo_t* cr = c.cr();
    c.circle(w / 2, w / 2, w / 2 - 2);
    c.clip();
    cairo_save(cr);
    double s = w / 30.0;
    // Body point (32, 29), in the face, lands on the centre of the disc. The clip set above cuts
    // away whatever reaches past the circle.
    cairo_translate(cr, w / 2 - 32 * s, w / 2 - 29 * s);
    cairo_scale(cr, s, s);
    Pose p;
    p.held = kNone;
    ninja(c, lookOf(who), p);
    cairo_restore(cr);
    c.unclip();
    // The ring comes after unclip so that it lies over the cut edge of the figure.
    c.circle(w / 2, w / 2, w / 2 - 1);
    c.stroke(ring, 1.6);
}
}  // namespace

void CharacterArt::registerAll(AssetList& l) {
    struct Row {
        const char* weapon;
        int stay, emit;
    };
    const Row rows[3] = {{"one", 3, 11}, {"tri", 3, 8}, {"bomb", 3, 9}};
    for (int c = 0; c < 3; ++c) {
        for (const auto& r : rows) {
            Held held = heldOf(r.weapon);
            std::string stay = std::string("ninja_") + r.weapon + "_stay";
            std::string emit = std::string("ninja_") + r.weapon + "_emit";
            // The callbacks copy their values because they run when the list is rendered, after
            // these loop variables are gone.
            for (int i = 0; i < r.stay; ++i)
                l.picture(frameName(c, stay, i), 64, 64,
                          [c, held, i](Canvas& cv, Rng&) { ninja(cv, lookOf(c), stayPose(held, i)); });
            for (int i = 0; i < r.emit; ++i) {
                int n = r.emit;
                l.picture(frameName(c, emit, i), 64, 64,
                          [c, held, i, n](Canvas& cv, Rng&) { ninja(cv, lookOf(c), emitPose(held, i, n)); });
            }
        }
        // File numbers start at 1 while the looks count from 0.
        l.picture("shop/ren" + std::to_string(c + 1) + ".png", 84, 96,
                  [c](Canvas& cv, Rng&) { portrait(cv, c); });
        l.picture("ranking/" + std::to_string(c + 1) + ".png", 32, 32,
                  [c](Canvas& cv, Rng&) { avatar(cv, c); });
    }
}
