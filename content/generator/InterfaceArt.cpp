/*
 * Draws the buttons, panels, cards, row bars, icons and backdrops of the game's screens and
 * registers them by file name. The helpers come in two kinds: some take the AssetList and register
 * a picture themselves, others only paint a Canvas and are wrapped in a lambda by registerAll.
 * Button looks depend on a UiKit state, and the normal and pressed pictures of a button have equal
 * sizes, so swapping them does not shift the layout. Many coordinates are tied to where labels and
 * buttons are placed over these pictures, as the comments in registerAll record. Only the
 * backdrops and stage icons use the random generator.
 */
#include "InterfaceArt.h"

#include <cmath>
#include <string>
#include <tuple>

#include "Material.h"
#include "UiKit.h"

namespace {
using State = UiKit::State;
// The shared palette. kGold, for one, colours arrow buttons, stage cards, shop cards and the
// frames of the stage icons, so changing it recolours all of these together.
const Color kGreen = Color::hex(0x62c94a), kOrange = Color::hex(0xff9a3c), kBlue = Color::hex(0x3b7dd8);
const Color kRed = Color::hex(0xe5484d), kCream = Color::hex(0xfff0c2), kPurple = Color::hex(0x7a4fd1);
const Color kGold = Color::hex(0xe8b64a), kNavy = Color::hex(0x1f2f63);

void pictureBackdrop(Canvas& c, Rng& rng, bool logo) {
    // The menus' backdrop: dusk over the moors with the castle that gives the game its name.
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // The gradient runs from the top edge to the bottom. cairo_set_source takes its own reference
    // to the pattern, so the one held here has to be released with cairo_pattern_destroy or it
    // leaks.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.1, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.42, 0.25, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.55, 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The stars stay in the upper 55 percent of the sky. They take their values from the generator
    // before the hills do, so changing their number also changes the shape of the hills.
    for (int i = 0; i < 90; ++i) {
        c.circle(rng.range(0, w), rng.range(0, h * 0.55), rng.range(0.4, 1.3));
        c.fill(Color(1, 1, 0.9, rng.range(0.3, 0.9)));
    }
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer starts lower than the one before, at 224, 256 and 288 in a picture 320 high,
        // and is painted over it. The colours run from violet to nearly black, so the nearest
        // ridge is the darkest.
        double base = h * (0.7 + layer * 0.1);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        double p = rng.range(0, 6);
        // Two sine waves make a ridge that strays at most 20 points from base. The step of 5
        // divides the width of 600, so the ridge reaches the right edge; with a width that 5 does
        // not divide, the last stretch would slope down to the corner.
        for (double x = 0; x <= w; x += 5)
            cairo_line_to(cr, x, base - 14 * std::sin(x * 0.012 + p) - 6 * std::sin(x * 0.04 + p * 2));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        c.body(Color::hex(0x2a1f4a).mix(Color::hex(0x120c26), layer / 2.0), 0, 0.1);
    }
    // Castle on the hill.
    Color castle = Color::hex(0x1a1433);
    double cx = w * 0.78, by = h * 0.72;
    cairo_set_source_rgba(cr, castle.r, castle.g, castle.b, 1);
    for (auto t : {std::make_tuple(-40.0, 18.0, 50.0), std::make_tuple(-12.0, 26.0, 80.0),
                   std::make_tuple(22.0, 18.0, 56.0)}) {
        // A tower is given as left offset, width and height. In a 600 x 320 picture the middle one
        // starts at 468 - 12 = 456, is 26 wide and 80 high, and its roof adds 26 x 1.2 = 31.2. The
        // 2 extra points at the foot make it end level with the wall drawn below.
        double tx = cx + std::get<0>(t), tw = std::get<1>(t), th = std::get<2>(t);
        cairo_rectangle(cr, tx, by - th, tw, th + 2);
        // cairo_fill clears the path as well as painting it, so the roof can begin with a plain
        // cairo_move_to.
        cairo_fill(cr);
        cairo_move_to(cr, tx - 3, by - th);
        cairo_line_to(cr, tx + tw / 2, by - th - tw * 1.2);
        cairo_line_to(cr, tx + tw + 3, by - th);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - 44, by - 30, 90, 32);
    cairo_fill(cr);
    for (auto wv : {std::make_pair(-2.0, 55.0), std::make_pair(6.0, 40.0), std::make_pair(-32.0, 30.0),
                    std::make_pair(28.0, 36.0)}) {
        // The pairs hold an offset from cx and a height above the castle's foot, chosen to fall
        // inside the towers. The windows come after the silhouette, which would otherwise cover
        // them.
        c.roundRect(cx + wv.first, by - wv.second, 4, 6, 1);
        c.fill(Color(1, 0.85, 0.4, 0.95));
    }
    if (logo) {
        c.text("VEXMOOR", w / 2, h * 0.36, 64, Color::hex(0xffd54a), Color::hex(0x3a1a00), 4);
        cairo_save(cr);
        // Limits the paler second copy of the title to the part above h x 0.34, a little higher
        // than its centre at 0.36. The position and size must equal those of the first copy. The
        // subtitle lies below this clip and would vanish if it were drawn before cairo_restore.
        cairo_rectangle(cr, 0, 0, w, h * 0.34);
        cairo_clip(cr);
        c.text("VEXMOOR", w / 2, h * 0.36, 64, Color::hex(0xfff3b0), Color(), 0);
        cairo_restore(cr);
        c.text("ninja rescue", w / 2, h * 0.36 + 44, 18, Color::hex(0xffffff), Color::hex(0x2a1f4a), 2.5);
    }
}

// Registers a round button with a symbol that takes half of its size. icon is a plain function
// pointer, so it fits only UiKit functions that take a canvas, a centre and a size.
void roundIcon(AssetList& l, const std::string& name, int size, const Color& color, State st,
               void (*icon)(Canvas&, double, double, double)) {
    l.picture(name, size, size, [=](Canvas& c, Rng&) {
        // The lambda copies what it uses, including color, although that parameter is a reference,
        // so a temporary passed by the caller may be gone when the picture is drawn.
        UiKit::roundButton(c, color, st);
        // The symbol moves down with the pressed button: on a 38-point one its centre goes from y
        // = 18.5 to 19.7.
        double press = st == State::Pressed ? 1.2 : 0;
        icon(c, size / 2.0, size / 2.0 - 0.5 + press, size * 0.5);
    });
}

void pillButton(AssetList& l, const std::string& name, int w, int h, const Color& color, State st) {
    l.picture(name, w, h, [=](Canvas& c, Rng&) { UiKit::pill(c, 0, 0, w, h, color, st); });
}

void arrowButton(AssetList& l, const std::string& name, bool left, State st) {
    l.picture(name, 36, 40, [=](Canvas& c, Rng&) {
        // The shadow stays where it is while the face and the arrow drop by 1.5 when pressed,
        // which shrinks the visible strip of shadow from 2 points to 0.5. The arrow's 18 is the
        // middle of the face, 1 + 34 / 2, so the two offsets must change together.
        c.roundRect(2, 3, 32, 34, 10);
        c.fill(Color(0, 0, 0, 0.3));
        c.roundRect(2, 1 + (st == State::Pressed ? 1.5 : 0), 32, 34, 10);
        c.body(UiKit::stateColor(kGold, st), 1.2, 0.3);
        UiKit::arrow(c, 18, 18 + (st == State::Pressed ? 1.5 : 0), 22, left,
                     st == State::Disabled ? Color(0.75, 0.75, 0.78) : Color(1, 1, 1));
    });
}

// color is used for an active dot only; an inactive one is a translucent grey, which is why
// callers pass an empty Color for it.
void dot(AssetList& l, const std::string& name, bool active, const Color& color) {
    l.picture(name, 10, 10, [=](Canvas& c, Rng&) {
        c.circle(5, 5, 4.2);
        if (active)
            c.body(color, 1.0, 0.35);
        else
            c.body(Color(0.5, 0.55, 0.7, 0.7), 1.0, 0.2);
    });
}

// stage must be 0 to 4, because it indexes three tables of five colours without a check. Stages 0
// to 3 get their own scenery and 4 is the locked slot.
void stageIcon(Canvas& c, Rng& rng, int stage) {
    double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, 8);
    cairo_t* cr = c.cr();
    const uint32_t top[5] = {0x0a1236, 0x4a1824, 0xf08a4b, 0x12062b, 0x30323a};
    const uint32_t bottom[5] = {0x5b6fb5, 0x8a3a45, 0xfde3a0, 0x8a3d8c, 0x50525a};
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Color a = Color::hex(top[stage]), b = Color::hex(bottom[stage]);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    // Keeps the rounded outline as the current path after filling it, because the c.clip() below
    // needs it to hold the scenery inside the rounded corners.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    c.clip();
    // Only cases 0 and 3 draw from the generator, for their stars. Stage 4 falls into the default
    // and shows nothing but the sky and the ground.
    switch (stage) {
        case 0:
            for (int i = 0; i < 20; ++i) {
                c.circle(rng.range(0, w), rng.range(0, h * 0.6), rng.range(0.4, 1.1));
                c.fill(Color(1, 1, 1, 0.8));
            }
            c.circle(w * 0.75, h * 0.28, 9);
            c.fill(Color::hex(0xfff2c0));
            c.ellipse(w * 0.35, h * 0.42, 16, 7);
            c.body(Color::hex(0xd0584a), 0.8, 0.3);
            break;
        case 1:
            for (double x : {w * 0.3, w * 0.7}) {
                c.polygon({{x - 4, h}, {x - 20, h * 0.1}, {x + 20, h * 0.1}, {x + 4, h}});
                c.fill(Color(1, 0.9, 0.5, 0.35));
            }
            c.roundRect(w * 0.42, h * 0.2, 14, 28, 6);
            c.body(Color::hex(0x3b5aa8), 1.0, 0.3);
            break;
        case 2:
            c.circle(w * 0.7, h * 0.3, 10);
            c.fill(Color::hex(0xfffbe0));
            c.roundRect(w * 0.15, h * 0.48, 50, 9, 2);
            c.body(Color::hex(0x5a3a4a), 0.8, 0.3);
            break;
        case 3:
            for (int i = 0; i < 26; ++i) {
                c.circle(rng.range(0, w), rng.range(0, h * 0.7), rng.range(0.4, 1.2));
                c.fill(Color(1, 1, 1, 0.85));
            }
            c.circle(w * 0.3, h * 0.3, 8);
            c.fill(Color::hex(0xffb3d9));
            break;
        default:
            break;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // A gentle wave around 78 percent of the height, y = 57.7 in a 74-point icon. Adding stage to
    // the phase gives each icon a different ground line.
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, h * 0.78 - 5 * std::sin(x * 0.08 + stage));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    const uint32_t land[5] = {0x2d5a3c, 0x5a3320, 0xd49650, 0x3d2667, 0x3a3c44};
    c.body(Color::hex(land[stage]), 0, 0.2);
    // Scenery ends here. The padlock and the gold frame are drawn without the clip, and the frame
    // comes last so that its stroke covers the cut edge of the scene.
    c.unclip();
    if (stage == 4) {
        // A locked slot: padlock over a grey scene.
        c.roundRect(w / 2 - 11, h / 2 - 4, 22, 18, 3);
        c.body(Color::hex(0xc8c8d0), 1.2, 0.3);
        cairo_new_path(cr);
        // The shackle is a half circle centred on the top edge of the lock's body, so its ends
        // meet the body without a gap.
        cairo_arc(cr, w / 2, h / 2 - 4, 7, M_PI, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.8, 0.8, 0.85, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    c.roundRect(1, 1, w - 2, h - 2, 8);
    c.stroke(kGold, 2);
}

// A placeholder card is grey whatever the state, though a pressed state would still shift it. The
// shadow does not move with press; the frame, the inner field, the title plate and the gloss all
// do.
void stageCard(Canvas& c, State st, bool placeholder) {
    double w = c.width(), h = c.height(), press = st == State::Pressed ? 2 : 0;
    c.roundRect(2, 4, w - 4, h - 4, 14);
    c.fill(Color(0, 0, 0, 0.35));
    c.roundRect(2, 1 + press, w - 4, h - 5, 14);
    c.body(placeholder ? Color(0.5, 0.52, 0.6) : UiKit::stateColor(kGold, st), 1.4, 0.3);
    c.roundRect(7, 6 + press, w - 14, h - 15, 10);
    c.body(placeholder ? Color(0.25, 0.26, 0.32) : UiKit::stateColor(Color::hex(0x2a3d7a), st), 1.0, 0.2);
    // The title plate at the bottom (the stage name is written on it at y = 32 from the bottom).
    c.roundRect(12, h - 42 + press, w - 24, 22, 8);
    c.body(placeholder ? Color(0.35, 0.36, 0.42) : Color::hex(0x4a2a6a), 1.0, 0.2);
    c.roundRect(7, 6 + press, w - 14, h - 15, 10);
    c.gloss(0.18);
}

// With a height of 54 the face ends at y = 47 and the shadow at y = 51. Pressing moves the face
// down by 1.5, which leaves 2.5 points of shadow instead of 4, so the button seems to sink.
void levelButton(Canvas& c, State st) {
    double w = c.width(), h = c.height(), press = st == State::Pressed ? 1.5 : 0;
    c.roundRect(2, 5, w - 4, h - 8, 12);
    c.fill(Color(0, 0, 0, 0.35));
    c.roundRect(2, 2 + press, w - 4, h - 9, 12);
    c.body(UiKit::stateColor(kBlue, st), 1.4, 0.35);
    c.roundRect(6, 6 + press, w - 12, h - 17, 9);
    c.stroke(Color(1, 1, 1, 0.3), 1.2);
    c.roundRect(2, 2 + press, w - 4, h - 9, 12);
    c.gloss(0.4);
}

// Selection changes colours and the strength of the glow but no positions, so labels and product
// pictures placed on a card need not move when it is chosen.
void card(Canvas& c, bool selected) {
    double w = c.width(), h = c.height();
    c.roundRect(2, 4, w - 4, h - 4, 12);
    c.fill(Color(0, 0, 0, 0.35));
    c.roundRect(2, 1, w - 4, h - 5, 12);
    c.body(selected ? Color::hex(0xffd54a) : kGold.darker(0.1), 1.4, 0.3);
    c.roundRect(7, 6, w - 14, h - 15, 9);
    c.body(selected ? Color::hex(0x34508f) : Color::hex(0x2a3d7a), 1.0, 0.22);
    c.circle(w / 2, h / 2 - 15, 40);
    // The glow fades to zero alpha at its radius of 40, so the circle shows no edge against the
    // field behind it.
    c.radial(Color(1, 1, 1, selected ? 0.25 : 0.12), Color(1, 1, 1, 0), w / 2, h / 2 - 15, 40);
    // Name plate (x 46..120, around y = 34 from the bottom) and the check box beside it.
    c.roundRect(44, h - 45, w - 50, 22, 7);
    // The check box is drawn after this plate and overlaps its left end, from x = 44 to 50.
    // Reversing the order would hide part of the box.
    c.body(Color::hex(0x151f45), 1.0, 0.15);
    c.roundRect(30, h - 50, 20, 20, 5);
    c.body(kCream, 1.0, 0.2);
}

// The corner radius follows the height: 36 / 2.5 = 14.4 for ranking rows and 12.8 for rows of 32.
// bright strengthens shading and gloss; the colour comes from the tint alone.
void rowBar(Canvas& c, const Color& tint, bool bright) {
    double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, h / 2.5);
    c.body(tint, 1.2, bright ? 0.35 : 0.2);
    c.roundRect(1, 1, w - 2, h - 2, h / 2.5);
    c.gloss(bright ? 0.35 : 0.15);
}
}  // namespace

void InterfaceArt::registerAll(AssetList& l) {
    // Heads-up bar: score at x 200, stage label ending at 336, pause at 418.
    l.picture("game/game_bar.png", 480, 35, [](Canvas& c, Rng&) {
        c.roundRect(0, 0, 480, 35, 8);
        c.body(Color::hex(0x1f2a4f), 0, 0.25);
        c.roundRect(0, 0, 480, 4, 0);
        c.body(kGold, 0.6, 0.3);
        for (double x : {12.0, 468.0}) Material::rivet(c, x, 19, 2);
        // The score's plate holds its title and eight digits; the stage's its title and "4-60".
        c.roundRect(164, 7, 134, 22, 10);
        // The score's plate ends at x = 298, the stage's runs from 304 to 398, and so both stay
        // clear of the pause button at 418.
        UiKit::innerPanel(c, 164, 7, 134, 22, 10, Color::hex(0x121a36));
        c.roundRect(304, 7, 94, 22, 10);
        UiKit::innerPanel(c, 304, 7, 94, 22, 10, Color::hex(0x121a36));
    });
    l.picture("game/weapon_slot.png", 26, 26, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 24, 24, 6);
        UiKit::innerPanel(c, 1, 1, 24, 24, 6, Color::hex(0x121a36));
        c.roundRect(1, 1, 24, 24, 6);
        c.stroke(kGold.withAlpha(0.6), 1.2);
    });
    roundIcon(l, "game/game_pause1.png", 30, kOrange, State::Normal, UiKit::pause);
    roundIcon(l, "game/game_pause2.png", 30, kOrange, State::Pressed, UiKit::pause);
    roundIcon(l, "help/close1.png", 34, kRed, State::Normal, UiKit::cross);
    roundIcon(l, "help/close2.png", 34, kRed, State::Pressed, UiKit::cross);

    // Result panel: stars at y 44, texts 3..-48, buttons at -86, title at 88 (from the centre).
    l.picture("finish/finish_bar.png", 250, 210, [](Canvas& c, Rng&) {
        UiKit::panel(c, 0, 0, 250, 210, 18);
        // The panel's centre is y = 105 and offsets above it are positive, so texts at 3 to -48
        // fall on y 102 to 153, inside this field's 86 to 162. Buttons at -86 come to y = 191,
        // which leaves them below it.
        UiKit::innerPanel(c, 40, 86, 170, 76, 12, Color::hex(0x16224a));
    });
    l.picture("finish/star_slot.png", 44, 44, [](Canvas& c, Rng&) {
        // The slot's centre lies 1 below the middle of its picture, as does that of
        // finish_star.png, so the two coincide when the pictures are centred on each other. The
        // dark slot is the larger and remains visible as a rim.
        c.star(22, 23, 20, 9, 5);
        c.body(Color::hex(0x151c3a), 1.6, 0.1);
    });
    l.picture("finish/finish_star.png", 40, 40,
              [](Canvas& c, Rng&) { UiKit::star(c, 20, 21, 38, Color::hex(0xffce2a)); });
    roundIcon(l, "finish/finish_home.png", 38, kBlue, State::Normal, UiKit::home);
    roundIcon(l, "finish/finish_home2.png", 38, kBlue, State::Pressed, UiKit::home);
    roundIcon(l, "finish/finish_next.png", 38, kGreen, State::Normal, UiKit::next);
    roundIcon(l, "finish/finish_next2.png", 38, kGreen, State::Pressed, UiKit::next);
    roundIcon(l, "pause/pause_menu.png", 38, kPurple, State::Normal, UiKit::menuGrid);
    roundIcon(l, "pause/pause_menu2.png", 38, kPurple, State::Pressed, UiKit::menuGrid);
    roundIcon(l, "pause/pause_reset.png", 38, kOrange, State::Normal, UiKit::replay);
    roundIcon(l, "pause/pause_reset2.png", 38, kOrange, State::Pressed, UiKit::replay);
    roundIcon(l, "pause/pause_resume.png", 38, kGreen, State::Normal, UiKit::play);
    roundIcon(l, "pause/pause_resume2.png", 38, kGreen, State::Pressed, UiKit::play);
    // Pause panel: three buttons stacked 60 apart at its middle.
    l.picture("pause/pause_bar.png", 72, 210, [](Canvas& c, Rng&) { UiKit::panel(c, 0, 0, 90, 210, 16); });

    // The same scene serves both backdrops; the last argument adds the title and subtitle to the
    // loading picture only.
    l.picture("gongyong/loadingbg.png", 600, 320, [](Canvas& c, Rng& r) { pictureBackdrop(c, r, true); });
    l.picture("gongyong/bj.png", 600, 320, [](Canvas& c, Rng& r) { pictureBackdrop(c, r, false); });
    // Big panels: the level, shop and ranking dialogs (440 x 290) and the lobby's stage panel.
    l.picture("gongyong/mban1.png", 440, 290, [](Canvas& c, Rng&) { UiKit::panel(c, 0, 0, 440, 290, 22); });
    l.picture("gongyong/mban2.png", 440, 250, [](Canvas& c, Rng&) { UiKit::panel(c, 0, 0, 440, 250, 22); });
    // Lobby top bar.
    l.picture("gongyong/mban5-2.png", 140, 44,
              [](Canvas& c, Rng&) { UiKit::pill(c, 0, 0, 140, 44, Color::hex(0x3a2a6a), State::Normal); });
    l.picture("gongyong/mban5-3.png", 140, 44,
              [](Canvas& c, Rng&) { UiKit::pill(c, 0, 0, 140, 44, Color::hex(0x3a2a6a), State::Pressed); });
    // The heart overlay sits at (width / 2 + 15) of the life button: its heart lands at (23, 22).
    l.picture("gongyong/mban5-1.png", 160, 44, [](Canvas& c, Rng&) {
        // This overlay is 160 wide and centred at 140 / 2 + 15 = 85, so its left edge falls at x =
        // 5 of the button and the heart at 5 + 18 = 23. Changing either width moves the heart.
        UiKit::heart(c, 18, 22, 26);
        c.roundRect(80, 10, 2, 24, 1);
        c.fill(Color(1, 1, 1, 0.3));
    });
    pillButton(l, "gongyong/anniu1.png", 130, 44, kCream, State::Normal);
    pillButton(l, "gongyong/anniu2.png", 130, 44, kCream, State::Pressed);
    pillButton(l, "gongyong/anniu3.png", 130, 44, kCream, State::Disabled);
    l.picture("gongyong/anniu4.png", 130, 44, [](Canvas& c, Rng&) {
        // Has no opaque body, only an outline and a fill of alpha 0.25, at the size of the pills
        // above, so a button beneath it shows through.
        c.roundRect(1, 1, 128, 42, 18);
        c.stroke(Color(1, 0.95, 0.5, 0.9), 2.5);
        c.roundRect(4, 4, 122, 36, 16);
        c.fill(Color(1, 0.95, 0.6, 0.25));
    });
    l.picture("gongyong/che.png", 28, 26, [](Canvas& c, Rng&) { UiKit::cart(c, 14, 12, 24); });
    l.picture("gongyong/face.png", 24, 24, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 22, 22, 5);
        c.body(Color::hex(0x3b5ba8), 1.0, 0.25);
        c.text("f", 14, 13.5, 19, Color(1, 1, 1), Color(), 0);
    });
    l.picture("gongyong/xinxi.png", 26, 22, [](Canvas& c, Rng&) { UiKit::envelope(c, 13, 11, 24); });
    l.picture("gongyong/weixin.png", 24, 24, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 22, 22, 5);
        c.body(Color::hex(0x2dc24a), 1.0, 0.25);
        c.ellipse(10, 10, 6.5, 5.2);
        c.fill(Color(1, 1, 1));
        c.ellipse(15, 14, 5.5, 4.4);
        c.fill(Color(0.93, 1, 0.93));
        // Strokes the second bubble in the tile's own green, which cuts a thin gap between the two
        // pale shapes.
        c.stroke(Color::hex(0x2dc24a), 0.8);
    });
    l.picture("gongyong/ts_db.png", 20, 20, [](Canvas& c, Rng&) {
        c.circle(10, 10, 9);
        c.body(kRed, 1.2, 0.3);
        c.circle(10, 10, 9);
        c.gloss(0.5);
    });
    roundIcon(l, "gongyong/shezhi1.png", 40, kBlue, State::Normal, UiKit::gear);
    roundIcon(l, "gongyong/shezhi2.png", 40, kBlue, State::Pressed, UiKit::gear);
    // Either direction gets three pictures of 36 x 40, so an arrow can change state in place.
    arrowButton(l, "gongyong/mban3.png", true, State::Normal);
    arrowButton(l, "gongyong/mban3_1.png", true, State::Pressed);
    arrowButton(l, "gongyong/mban3_2.png", true, State::Disabled);
    arrowButton(l, "gongyong/anniu7.png", false, State::Normal);
    arrowButton(l, "gongyong/anniu7_1.png", false, State::Pressed);
    arrowButton(l, "gongyong/anniu7_2.png", false, State::Disabled);
    dot(l, "gongyong/dian1.png", true, Color::hex(0xffd54a));
    dot(l, "gongyong/dian2.png", false, Color());
    dot(l, "shop/dian1.png", true, Color::hex(0x7ee0ff));
    dot(l, "shop/dian2.png", false, Color());
    l.picture("gongyong/fanhui1.png", 40, 40, [](Canvas& c, Rng&) {
        // Built by hand because UiKit::arrow needs a direction and a colour and so does not match
        // roundIcon's icon parameter. The arrow's y repeats that function's rule: 40 / 2 - 0.5 =
        // 19.5 here, and 1.2 more in the pressed picture.
        UiKit::roundButton(c, kRed, State::Normal);
        UiKit::arrow(c, 20, 19.5, 22, true, Color(1, 1, 1));
    });
    l.picture("gongyong/fanhui2.png", 40, 40, [](Canvas& c, Rng&) {
        UiKit::roundButton(c, kRed, State::Pressed);
        UiKit::arrow(c, 20, 20.7, 22, true, Color(1, 1, 1));
    });
    // Message dialog (title and text are labels drawn over it).
    l.picture("gongyong/getmore.png", 280, 230, [](Canvas& c, Rng&) {
        UiKit::panel(c, 0, 0, 280, 230, 20);
        // One inner field holds the title, the text and the lives countdown of every dialog using it.
        UiKit::innerPanel(c, 18, 38, 244, 144, 10, Color::hex(0x16224a));
    });
    pillButton(l, "gongyong/anniu10.png", 108, 40, Color::hex(0x8be05a), State::Normal);
    pillButton(l, "gongyong/anniu11.png", 108, 40, Color::hex(0x8be05a), State::Pressed);
    pillButton(l, "gongyong/anniu112.png", 108, 40, Color::hex(0xffb347), State::Normal);
    pillButton(l, "gongyong/anniu13.png", 108, 40, Color::hex(0xffb347), State::Pressed);
    pillButton(l, "gongyong/anniu113.png", 108, 40, Color::hex(0xffb347), State::Disabled);
    roundIcon(l, "gongyong/anniu6.png", 34, kRed, State::Normal, UiKit::cross);
    roundIcon(l, "gongyong/anniu5.png", 34, kRed, State::Pressed, UiKit::cross);
    l.picture("gongyong/xin.png", 22, 20, [](Canvas& c, Rng&) { UiKit::heart(c, 11, 10.5, 21); });
    // Settings switch: ON and OFF texts 30 left and right of the track's centre; the knob covers one.
    l.picture("gongyong/onoff.png", 110, 36, [](Canvas& c, Rng&) {
        // The track's centre is x = 55, which puts the texts at 25 and 85. The knob is 48 wide, so
        // centred on the left text it covers x 1 to 49 and leaves the right one readable, and the
        // reverse on the other side.
        c.roundRect(1, 1, 108, 34, 17);
        c.body(Color::hex(0xdff5c8), 1.4, 0.15);
        c.roundRect(1, 1, 108, 34, 17);
        c.insideStroke(Color(0, 0, 0, 0.15), 3);
    });
    l.picture("gongyong/onoff1.png", 48, 34, [](Canvas& c, Rng&) {
        UiKit::pill(c, 0, 0, 48, 34, kOrange, State::Normal);
        // Three grip lines around x = 24, the middle of the knob.
        for (double x : {19.0, 24.0, 29.0}) {
            c.roundRect(x - 0.8, 10, 1.6, 11, 0.8);
            c.fill(Color(1, 1, 1, 0.6));
        }
    });
    pillButton(l, "gongyong/contact1.png", 170, 40, kCream, State::Normal);
    pillButton(l, "gongyong/contact2.png", 170, 40, kCream, State::Pressed);

    // Lobby stage pages.
    l.picture("menu/s_mban2.png", 120, 160, [](Canvas& c, Rng&) { stageCard(c, State::Normal, false); });
    l.picture("menu/s_mban3.png", 120, 160, [](Canvas& c, Rng&) { stageCard(c, State::Pressed, false); });
    l.picture("menu/s_mban4.png", 120, 160, [](Canvas& c, Rng&) { stageCard(c, State::Normal, true); });
    // File names count from 1 and stages from 0, so "menu/5.png" is stage 4, the padlocked icon.
    // The limit of 5 matches the colour tables in stageIcon; more icons need more entries there.
    for (int s = 0; s < 5; ++s)
        l.picture("menu/" + std::to_string(s + 1) + ".png", 96, 74,
                  [s](Canvas& c, Rng& r) { stageIcon(c, r, s); });

    // Level buttons: the number sits at the middle, three stars along the bottom edge.
    l.picture("stage/g1_anniu7.png", 56, 54, [](Canvas& c, Rng&) { levelButton(c, State::Normal); });
    l.picture("stage/g1_anniu8.png", 56, 54, [](Canvas& c, Rng&) { levelButton(c, State::Pressed); });
    l.picture("stage/g1_xing1.png", 16, 16, [](Canvas& c, Rng&) {
        // The empty star shares its centre (8, 8.5) and its outer size with the filled one below,
        // so replacing one with the other does not make it jump.
        c.star(8, 8.5, 7.5, 3.4, 5);
        c.body(Color::hex(0x3a3f5a), 1.2, 0.15);
    });
    l.picture("stage/g1_xing2.png", 16, 16,
              [](Canvas& c, Rng&) { UiKit::star(c, 8, 8.5, 15, Color::hex(0xffce2a)); });

    // Shop.
    l.picture("shop/x_mban4.png", 124, 164, [](Canvas& c, Rng&) { card(c, false); });
    l.picture("shop/x_mban5.png", 124, 164, [](Canvas& c, Rng&) { card(c, true); });
    l.picture("shop/miaoshu.png", 160, 40, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 158, 38, 14);
        c.body(Color::hex(0x151f45), 1.4, 0.2);
        c.roundRect(3, 3, 154, 34, 12);
        c.stroke(kGold.withAlpha(0.7), 1.2);
    });

    // Lives dialogs and friend rows (270 x 35 cells).
    l.picture("message/accept.png", 330, 280, [](Canvas& c, Rng&) {
        UiKit::panel(c, 0, 0, 330, 280, 22);
        // Holds the friend table (lives dialog) or the switches (settings) alike.
        UiKit::innerPanel(c, 16, 64, 298, 186, 10, Color::hex(0x16224a));
    });
    // The bar uses 240 of a cell's 270 points; the remaining 30 equal the width of the portrait
    // frame face1.png.
    l.picture("message/tiao1.png", 240, 32, [](Canvas& c, Rng&) { rowBar(c, Color::hex(0x2f4588), false); });
    l.picture("message/face1.png", 30, 30, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 28, 28, 6);
        c.body(kGold, 1.2, 0.3);
        c.roundRect(3.5, 3.5, 23, 23, 4);
        c.fill(Color::hex(0x16224a));
    });
    l.picture("message/face2.png", 28, 28, [](Canvas& c, Rng&) {
        c.roundRect(0.5, 0.5, 27, 27, 5);
        c.body(Color::hex(0x8ea2d8), 0.8, 0.2);
        c.circle(14, 11, 5.5);
        c.fill(Color(1, 1, 1, 0.9));
        // The shoulders reach y = 30 in a picture 28 high, so the lower edge cuts the ellipse and
        // leaves a bust.
        c.ellipse(14, 24, 9, 6);
        c.fill(Color(1, 1, 1, 0.9));
    });
    l.picture("message/xiaokuang.png", 20, 20, [](Canvas& c, Rng&) {
        c.roundRect(1, 1, 18, 18, 4);
        c.body(kCream, 1.2, 0.15);
        c.roundRect(1, 1, 18, 18, 4);
        c.insideStroke(Color(0, 0, 0, 0.15), 2);
    });
    l.picture("message/dui.png", 22, 22,
              [](Canvas& c, Rng&) { UiKit::tick(c, 11, 11, 18, Color::hex(0x4fd040)); });

    // Ranking rows (360 x 36 cells).
    l.picture("ranking/p_1.png", 360, 36, [](Canvas& c, Rng&) { rowBar(c, Color::hex(0x2f4588), false); });
    l.picture("ranking/p_7.png", 360, 36, [](Canvas& c, Rng&) {
        // Has the same shape and size as the ordinary row but is brighter and edged in gold. The
        // outline's radius of 14 follows the 14.4 that rowBar uses at this height, so a change
        // there has to be repeated here.
        rowBar(c, Color::hex(0x6a4a1a), true);
        c.roundRect(1.5, 1.5, 357, 33, 14);
        c.stroke(Color::hex(0xffd54a), 1.5);
    });
    l.picture("ranking/p_9.png", 200, 40, [](Canvas& c, Rng&) {
        // The two tails are painted first and the banner, from x = 16 to 184, then covers their
        // inner ends at 22 and 178. The cup is centred on x = 100, and the stars stand 24, 42 and
        // 60 to either side of it, shrinking from 10 to 8.5 and 7.
        c.polygon({{0, 10}, {22, 10}, {22, 34}, {0, 34}, {8, 22}});
        c.body(Color::hex(0xa02a3a), 1.0, 0.2);
        c.polygon({{200, 10}, {178, 10}, {178, 34}, {200, 34}, {192, 22}});
        c.body(Color::hex(0xa02a3a), 1.0, 0.2);
        c.roundRect(16, 4, 168, 28, 6);
        c.body(Color::hex(0xd8404a), 1.2, 0.3);
        // A trophy between laurels: the title reads without words.
        c.polygon({{90, 9}, {110, 9}, {107, 21}, {93, 21}});
        c.body(Color::hex(0xffce2a), 0.8, 0.3);
        c.roundRect(97, 21, 6, 4, 1);
        c.fill(Color::hex(0xe0a020));
        c.roundRect(93, 25, 14, 3, 1);
        c.body(Color::hex(0xffce2a), 0.6, 0.3);
        for (int s = -1; s <= 1; s += 2)
            for (int k = 0; k < 3; ++k)
                UiKit::star(c, 100 + s * (24 + k * 18), 18, 10 - k * 1.5, Color::hex(0xffe066));
    });
    // These rows use the ranking rows' size and shape, and only the tint and brightness differ.
    // The last one is darkened directly with darker(0.2), so UiKit::stateColor has no influence on
    // it.
    l.picture("jr/j_lan.png", 360, 36, [](Canvas& c, Rng&) { rowBar(c, Color::hex(0x2a3d7a), false); });
    l.picture("jr/j_more3.png", 360, 36, [](Canvas& c, Rng&) { rowBar(c, kBlue, true); });
    l.picture("jr/j_more4.png", 360, 36, [](Canvas& c, Rng&) { rowBar(c, kBlue.darker(0.2), true); });
}
