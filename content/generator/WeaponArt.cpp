/*
 * Draws the weapon pictures and the weapon-bar icons as vector shapes on a Canvas. Each drawing
 * function lays an outline and then paints it, so later parts cover earlier ones and the order of
 * the calls is part of the picture. The helpers in the unnamed namespace use fixed coordinates
 * that fit one picture size, while dart, bomb and stab take a position and a size so that pictures
 * and icons can share them. registerAll ties this together by giving the list a file name, a width
 * and height and a lambda that calls the drawing code.
 */
#include "WeaponArt.h"

#include <cmath>

#include "Material.h"

namespace {
const Color kSteel = Color::hex(0xc9d3e0);
const Color kGrip = Color::hex(0x8a2f2f);

void tnt(Canvas& c) {
    // Three red sticks bound with rope under a label: reads as dynamite at 35 points.
    Color red = Color::hex(0xd8382e);
    c.roundRect(0.5, 0.5, 34, 34, 3);
    c.body(Color::hex(0x6a3a20), 1.0, 0.2);
    // With a step of 10 and a width of 9 the sticks start at x = 3, 13 and 23, which leaves 1
    // point between them and ends at 32, inside the backing's right edge at 34.5.
    for (int i = 0; i < 3; ++i) {
        c.roundRect(3 + i * 10, 4, 9, 28, 4);
        c.body(red, 0.8, 0.3);
        c.roundRect(3 + i * 10, 4, 9, 28, 4);
        c.gloss(0.4);
    }
    c.roundRect(1.5, 12, 32, 11, 2);
    c.body(Color::hex(0xf2e2b0), 0.8, 0.15);
    // The text sits at the label's centre: 1.5 + 32 / 2 and 12 + 11 / 2 are both 17.5.
    c.text("TNT", 17.5, 17.5, 9, Color::hex(0xb0201a), Color(), 0, 28);
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.1, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 17.5, 4);
    cairo_curve_to(cr, 19, 1, 22, 2, 23, 0.8);
    cairo_stroke(cr);
}

void carriage(Canvas& c) {
    // 30 x 16: a riveted mount on two wheels.
    Color iron = Color::hex(0x4e5a6e);
    c.polygon({{3, 10}, {8, 2}, {22, 2}, {27, 10}});
    c.body(iron, 1.0, 0.3);
    c.roundRect(1, 8, 28, 4, 1.5);
    c.body(Color::hex(0x7a4a2a), 0.8, 0.25);
    // Painted after the beam so that the wheels overlap it; with radius 3.7 around y = 12 they
    // reach down to 15.7, just inside the height of 16.
    for (double x : {8.0, 22.0}) {
        c.circle(x, 12, 3.7);
        c.body(Color::hex(0x2e3440), 0.8, 0.3);
        Material::rivet(c, x, 12, 1.2);
    }
    Material::rivet(c, 15, 5, 1.6);
}

void barrel(Canvas& c) {
    // 50 x 20; the pivot is at 20 % of the width, the muzzle around x = 40.
    Color metal = Color::hex(0x3c4456);
    c.roundRect(4, 5, 38, 10, 4);
    c.body(metal, 1.0, 0.35);
    c.roundRect(4, 5, 38, 10, 4);
    c.gloss(0.4);
    // Each part is centred on y = 10, the pivot's height, so a part made taller must also start
    // higher by half the difference.
    c.roundRect(38, 3, 8, 14, 2);
    c.body(metal.lighter(0.1), 1.0, 0.35);
    c.roundRect(18, 4, 4, 12, 1);
    c.body(Color::hex(0xc8a050), 0.6, 0.3);
    c.circle(10, 10, 5);
    c.body(metal.darker(0.1), 1.0, 0.3);
    Material::rivet(c, 10, 10, 2);
}

void shell(Canvas& c) {
    c.roundRect(1, 1.5, 9, 5, 2.5);
    c.body(Color::hex(0x5a5f6a), 0.6, 0.35);
    c.polygon({{8, 1.5}, {11.5, 4}, {8, 6.5}});
    c.body(Color::hex(0xd0a040), 0.6, 0.3);
}

// Fills a 24 x 24 icon up to a margin of 1 point. It has to come before the weapon, which it would
// otherwise cover.
void iconFrame(Canvas& c, const Color& tint) {
    c.roundRect(1, 1, 22, 22, 5);
    c.body(tint, 1.0, 0.35);
    c.roundRect(1, 1, 22, 22, 5);
    c.gloss(0.35);
}
}  // namespace

void WeaponArt::dart(Canvas& c, double x, double y, double angle, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Cairo applies these to the shape in reverse order: it is scaled about its own origin,
    // turned, then moved to (x, y). With x = 10.5, angle 0 and s = 0.92 the tip at 10 lands on
    // 10.5 + 9.2 = 19.7.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, s, s);
    // Kunai: a steel leaf blade, a wrapped grip and a ring.
    c.polygon({{10, 0}, {2, -3.2}, {-1, 0}, {2, 3.2}});
    c.body(kSteel, 0.7, 0.35);
    c.roundRect(-7, -1.3, 7, 2.6, 1);
    c.body(kGrip, 0.5, 0.25);
    c.circle(-8.5, 0, 1.6);
    c.stroke(kSteel.darker(0.3), 0.9);
    cairo_restore(cr);
}

void WeaponArt::bomb(Canvas& c, double x, double y, double r, bool spark) {
    c.circle(x, y + r * 0.1, r);
    c.radial(Color::hex(0x6a7088), Color::hex(0x16181f), x - r * 0.4, y - r * 0.3, r * 1.4);
    c.stroke(Color::hex(0x0a0a10), 0.8);
    c.ellipse(x - r * 0.35, y - r * 0.3, r * 0.3, r * 0.2);
    c.fill(Color(1, 1, 1, 0.5));
    c.roundRect(x - r * 0.3, y - r * 1.15, r * 0.6, r * 0.35, 0.5);
    c.body(Color::hex(0x8a8f9a), 0.5, 0.3);
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.55, 0.4, 0.25, 1);
    // The floor keeps the fuse visible on small bombs: r = 5 would give 0.7 and gets 0.8, while r
    // = 6 gives 0.84.
    cairo_set_line_width(cr, std::max(0.8, r * 0.14));
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r * 1.1);
    cairo_curve_to(cr, x + r * 0.2, y - r * 1.5, x + r * 0.6, y - r * 1.4, x + r * 0.7, y - r * 1.6);
    cairo_stroke(cr);
    if (spark) {
        c.star(x + r * 0.75, y - r * 1.65, r * 0.5, r * 0.18, 6);
        c.fill(Color::hex(0xffd54a));
        c.circle(x + r * 0.75, y - r * 1.65, r * 0.15);
        c.fill(Color(1, 1, 1));
    }
}

void WeaponArt::stab(Canvas& c, double x, double y, double angle, double s) {
    cairo_t* cr = c.cr();
    // Paired with the restore below, so the caller's transform comes back unchanged. The shape
    // runs from -12 to 12 along its axis; at x = 13 and scale 1 it covers 1 to 25.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, s, s);
    // A short spear: long blade with a fuller, crossguard and tassel.
    c.polygon({{12, 0}, {3, -2.6}, {1, 0}, {3, 2.6}});
    c.body(kSteel, 0.7, 0.35);
    c.roundRect(0, -2.8, 1.6, 5.6, 0.5);
    c.body(Color::hex(0xd6a84a), 0.4, 0.3);
    c.roundRect(-10, -1.1, 10, 2.2, 1);
    c.body(Color::hex(0x6a4a2a), 0.5, 0.25);
    c.polygon({{-10, 0}, {-12, -2}, {-12, 2}});
    c.fill(Color::hex(0xe04040));
    cairo_restore(cr);
}

// The sizes here must agree with the fixed coordinates of shell, tnt, barrel, carriage and
// iconFrame. None of the lambdas uses its Rng, so no picture depends on the seed.
void WeaponArt::registerAll(AssetList& l) {
    l.picture("weapon/weapon_boomerang.png", 20, 10, [](Canvas& c, Rng&) { dart(c, 10.5, 5, 0, 0.92); });
    l.picture("weapon/weapon_bomb.png", 16, 16, [](Canvas& c, Rng&) { bomb(c, 7.5, 9, 5.8, true); });
    l.picture("weapon/weapon_stab.png", 26, 8, [](Canvas& c, Rng&) { stab(c, 13, 4, 0, 1.0); });
    l.picture("weapon/paodan.png", 12, 8, [](Canvas& c, Rng&) { shell(c); });
    l.picture("weapon/tnt.png", 35, 35, [](Canvas& c, Rng&) { tnt(c); });
    l.picture("weapon/paotong.png", 50, 20, [](Canvas& c, Rng&) { barrel(c); });
    l.picture("effect/paojia/paojia0000.png", 30, 16, [](Canvas& c, Rng&) { carriage(c); });
    l.picture("game/game_weapon_one.png", 24, 24, [](Canvas& c, Rng&) {
        iconFrame(c, Color::hex(0x3b6fd1));
        dart(c, 12, 12, -M_PI / 4, 0.95);
    });
    l.picture("game/game_weapon_tri.png", 24, 24, [](Canvas& c, Rng&) {
        iconFrame(c, Color::hex(0x2fa86a));
        // A fan around the upper-right diagonal, 0.45 radians to either side. Each dart is pushed
        // 2 points along its own angle from (9, 15), so the middle one is centred near (10.4,
        // 13.6).
        for (double a : {-M_PI / 4 - 0.45, -M_PI / 4, -M_PI / 4 + 0.45})
            dart(c, 9 + std::cos(a) * 2, 15 + std::sin(a) * 2, a, 0.7);
    });
    l.picture("game/game_weapon_bomb.png", 24, 24, [](Canvas& c, Rng&) {
        iconFrame(c, Color::hex(0xd8582e));
        // The spark rises well above the body: its centre is at 14 - 6 * 1.65 = 4.1 and its points
        // reach about 1.1, hence the low centre.
        bomb(c, 11.5, 14, 6, true);
    });
    l.picture("game/game_weapon_stab.png", 24, 24, [](Canvas& c, Rng&) {
        iconFrame(c, Color::hex(0x8a4fd1));
        stab(c, 12, 12, -M_PI / 4, 0.85);
    });
}
