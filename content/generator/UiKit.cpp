/*
 * Draws the shared menu parts on a Canvas: panels, buttons and icons. Shapes are built up in
 * layers from back to front, so the order of the calls decides what shows. Buttons take their
 * colour from stateColor and shift their face down when pressed, over an edge that stays put. Icon
 * measurements are fractions of the size s around a centre point, so they scale freely. Some paths
 * are set up through Canvas and others directly in cairo; both work on the same context, so a
 * path, colour or line width set one way is there for the other.
 */
#include "UiKit.h"

#include <cmath>

namespace {
const Color kNavy = Color::hex(0x1f2f63);
const Color kGold = Color::hex(0xe8b64a);
const Color kIconInk = Color::hex(0xffffff);

// Sets colour and width for strokes made directly in cairo. Both stay in force afterwards, as
// nothing is saved or restored here.
void ink(cairo_t* cr, const Color& c, double w) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, w);
}

// White icon strokes with a dark rim read on every button colour.
void iconStroke(Canvas& c, double w) {
    // The rim is 2 wider than the white line, so 1 shows on each side. It must come first, and the
    // second stroke reuses the same path.
    c.stroke(Color(0.1, 0.1, 0.2, 0.55), w + 2);
    c.stroke(kIconInk, w);
}
}  // namespace

// Disabled buttons turn grey with just a hint of their own colour; normal ones keep it unchanged.
Color UiKit::stateColor(const Color& color, State state) {
    if (state == State::Pressed) return color.darker(0.18);
    if (state == State::Disabled) return Color(0.55, 0.56, 0.6).mix(color, 0.15);
    return color;
}

// The given box includes the shadow: the gold part is 3 shorter than h, and the shadow reaches
// down to y + h. The navy body lies 4 inside the gold, hence h - 11. The lower limits on the
// radius keep corners rounded when r is small.
void UiKit::panel(Canvas& c, double x, double y, double w, double h, double r) {
    // Drop shadow, gold rim, navy body with a soft top light.
    c.roundRect(x + 1, y + 3, w - 2, h - 3, r);
    c.fill(Color(0, 0, 0, 0.35));
    c.roundRect(x, y, w, h - 3, r);
    c.body(kGold, 1.2, 0.3);
    c.roundRect(x + 4, y + 4, w - 8, h - 11, std::max(2.0, r - 3));
    c.body(kNavy, 1.0, 0.22);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.roundRect(x + 4, y + 4, w - 8, h - 11, std::max(2.0, r - 3));
    c.clip();
    // Faint diagonal stripes rising to the right, each as wide as the panel is high. Starting at
    // -h covers the upper left corner, which stripes starting at 0 would miss. The clip set above
    // cuts them to the navy body.
    for (double d = -h; d < w; d += 18) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + d, y + h);
        cairo_line_to(cr, x + d + h, y);
        ink(cr, Color(1, 1, 1, 0.025), 7);
        cairo_stroke(cr);
    }
    c.unclip();
    cairo_restore(cr);
    // The stripes replaced the current path, so the body's outline is set again for the gloss.
    c.roundRect(x + 4, y + 4, w - 8, h - 11, std::max(2.0, r - 3));
    c.gloss(0.12);
    c.roundRect(x + 6.5, y + 6.5, w - 13, h - 16, std::max(2.0, r - 5));
    c.stroke(kGold.withAlpha(0.35), 1);
}

// The dark line inside the edge makes the area look sunken into the panel behind it.
void UiKit::innerPanel(Canvas& c, double x, double y, double w, double h, double r, const Color& tint) {
    c.roundRect(x, y, w, h, r);
    c.body(tint, 1.0, 0.18);
    c.roundRect(x, y, w, h, r);
    c.insideStroke(Color(0, 0, 0, 0.25), 2);
}

// The dark base ends at y + h and stays still, while the face ends 3 above it, or 1.5 when
// pressed. The visible edge thus halves and the button seems to sink, without leaving its box.
void UiKit::pill(Canvas& c, double x, double y, double w, double h, const Color& color, State state) {
    Color base = stateColor(color, state);
    double press = state == State::Pressed ? 1.5 : 0;
    c.roundRect(x + 0.5, y + 2, w - 1, h - 2, h / 2.4);
    c.fill(base.darker(0.55));
    c.roundRect(x + 0.5, y + press, w - 1, h - 3, h / 2.4);
    c.body(base, 1.1, 0.3);
    // Without this highlight a disabled pill looks flat as well as grey.
    if (state != State::Disabled) {
        c.roundRect(x + 3, y + press + 2, w - 6, (h - 3) * 0.45, h / 4);
        c.fill(Color(1, 1, 1, 0.28));
    }
}

// Fills the canvas and takes its measurements from the width alone, so the picture should be
// square. As with the pill, the dark base stays still and the face moves, here by 1.2.
void UiKit::roundButton(Canvas& c, const Color& color, State state) {
    double w = c.width(), r = w / 2 - 1;
    Color base = stateColor(color, state);
    double press = state == State::Pressed ? 1.2 : 0;
    c.circle(w / 2, w / 2 + 1, r);
    c.fill(base.darker(0.6));
    c.circle(w / 2, w / 2 - 0.5 + press, r - 1);
    c.body(base, 1.2, 0.32);
    c.circle(w / 2, w / 2 - 0.5 + press, r - 1);
    c.gloss(0.45);
    c.circle(w / 2, w / 2 - 0.5 + press, r - 1);
    c.stroke(kGold.withAlpha(0.8), 1.2);
}

// The inner radius is about 0.43 of the outer one, which sets how pointed the star looks.
void UiKit::star(Canvas& c, double x, double y, double s, const Color& color) {
    c.star(x, y, s / 2, s / 4.6, 5);
    c.body(color, 1.2, 0.3);
    c.star(x, y, s / 2, s / 4.6, 5);
    c.gloss(0.5);
}

void UiKit::heart(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    // The curves are laid out for a heart of size 20, and k scales them: at s = 10 each offset is
    // halved.
    double k = s / 20;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 8 * k);
    // The left half runs from the bottom tip up to the notch at y - 5 * k, and the next curve
    // mirrors it back down to the tip.
    cairo_curve_to(cr, x - 12 * k, y - 1 * k, x - 8 * k, y - 11 * k, x, y - 5 * k);
    cairo_curve_to(cr, x + 8 * k, y - 11 * k, x + 12 * k, y - 1 * k, x, y + 8 * k);
    cairo_close_path(cr);
    c.body(Color::hex(0xff3d5a), 1.1, 0.3);
    c.ellipse(x - 4 * k, y - 4 * k, 2.4 * k, 1.6 * k);
    c.fill(Color(1, 1, 1, 0.7));
}

void UiKit::arrow(Canvas& c, double x, double y, double s, bool left, const Color& color) {
    // Flipping the sign of the x offsets mirrors the arrow, so one list of points serves both
    // directions.
    double d = left ? -1 : 1;
    c.polygon({{x + d * s * 0.45, y},
               {x - d * s * 0.25, y - s * 0.45},
               {x - d * s * 0.25, y - s * 0.18},
               {x - d * s * 0.5, y - s * 0.18},
               {x - d * s * 0.5, y + s * 0.18},
               {x - d * s * 0.25, y + s * 0.18},
               {x - d * s * 0.25, y + s * 0.45}});
    c.body(color, 1.2, 0.3);
}

void UiKit::home(Canvas& c, double x, double y, double s) {
    // Roof and walls form a single outline, so the rim runs round the whole house with no line
    // between them.
    c.polygon({{x - s * 0.45, y},
               {x, y - s * 0.42},
               {x + s * 0.45, y},
               {x + s * 0.3, y},
               {x + s * 0.3, y + s * 0.4},
               {x - s * 0.3, y + s * 0.4},
               {x - s * 0.3, y}});
    c.fill(kIconInk);
    c.stroke(Color(0.1, 0.1, 0.2, 0.6), 1);
    // The door ends at y + 0.4 s, level with the bottom of the walls.
    c.roundRect(x - s * 0.08, y + s * 0.12, s * 0.16, s * 0.28, 1);
    c.fill(Color(0.3, 0.4, 0.6));
}

void UiKit::play(Canvas& c, double x, double y, double s) {
    // Reaching further right than left brings the triangle's centre of mass closer to x than an
    // evenly placed box would.
    c.polygon({{x - s * 0.3, y - s * 0.4}, {x + s * 0.42, y}, {x - s * 0.3, y + s * 0.4}});
    c.fill(kIconInk);
    c.stroke(Color(0.1, 0.1, 0.2, 0.6), 1);
}

void UiKit::menuGrid(Canvas& c, double x, double y, double s) {
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row. Squares of 0.34 s at steps of 0.42 s leave gaps
        // of 0.08 s and span 0.76 s, centred on the point.
        double gx = x - s * 0.38 + (i % 2) * s * 0.42, gy = y - s * 0.38 + (i / 2) * s * 0.42;
        c.roundRect(gx, gy, s * 0.34, s * 0.34, 1.5);
        c.fill(kIconInk);
        c.stroke(Color(0.1, 0.1, 0.2, 0.5), 0.8);
    }
}

void UiKit::replay(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Sweeps 315 degrees, from -63 to 252, which leaves a gap at the top.
    cairo_arc(cr, x, y, s * 0.32, -M_PI * 0.35, M_PI * 1.4);
    iconStroke(c, s * 0.13);
    // The arrowhead is placed on the arc's starting point, so this angle must match the first one
    // given to cairo_arc.
    double a = -M_PI * 0.35, ex = x + std::cos(a) * s * 0.32, ey = y + std::sin(a) * s * 0.32;
    c.polygon({{ex - s * 0.2, ey - s * 0.12}, {ex + s * 0.14, ey - s * 0.2}, {ex + s * 0.06, ey + s * 0.16}});
    c.fill(kIconInk);
}

void UiKit::next(Canvas& c, double x, double y, double s) {
    c.polygon({{x - s * 0.38, y - s * 0.32}, {x + s * 0.05, y}, {x - s * 0.38, y + s * 0.32}});
    c.fill(kIconInk);
    c.stroke(Color(0.1, 0.1, 0.2, 0.5), 0.8);
    // Overlaps the first triangle's tip by 0.07 s and is painted over it.
    c.polygon({{x - s * 0.02, y - s * 0.32}, {x + s * 0.41, y}, {x - s * 0.02, y + s * 0.32}});
    c.fill(kIconInk);
    c.stroke(Color(0.1, 0.1, 0.2, 0.5), 0.8);
}

void UiKit::cross(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Both lines belong to one path, so the whole rim is laid before any white. Stroked one after
    // the other, the second line's rim would cut across the first.
    cairo_move_to(cr, x - s * 0.28, y - s * 0.28);
    cairo_line_to(cr, x + s * 0.28, y + s * 0.28);
    cairo_move_to(cr, x + s * 0.28, y - s * 0.28);
    cairo_line_to(cr, x - s * 0.28, y + s * 0.28);
    iconStroke(c, s * 0.17);
}

void UiKit::gear(Canvas& c, double x, double y, double s) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 32; ++i) {
        // Two points on the outer radius, then two on the inner one: 32 points make 8 teeth.
        double a = i * M_PI / 16, r = (i % 4 < 2) ? s * 0.45 : s * 0.34;
        p.emplace_back(x + std::cos(a) * r, y + std::sin(a) * r);
    }
    c.polygon(p);
    c.fill(kIconInk);
    c.stroke(Color(0.1, 0.1, 0.2, 0.6), 1);
    c.circle(x, y, s * 0.15);
    c.fill(Color(0.3, 0.4, 0.6));
}

void UiKit::pause(Canvas& c, double x, double y, double s) {
    // Bars 0.18 s wide, centred 0.17 s either side of x, leave a gap of 0.16 s.
    for (double dx : {-0.17, 0.17}) {
        c.roundRect(x + dx * s - s * 0.09, y - s * 0.3, s * 0.18, s * 0.6, 1);
        c.fill(kIconInk);
        c.stroke(Color(0.1, 0.1, 0.2, 0.5), 0.8);
    }
}

void UiKit::cart(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // One open line traces the handle, the frame and the basket's upper edge. The basket's fill
    // comes next and covers the inner part of it.
    cairo_move_to(cr, x - s * 0.5, y - s * 0.35);
    cairo_line_to(cr, x - s * 0.32, y - s * 0.35);
    cairo_line_to(cr, x - s * 0.2, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.38, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.48, y - s * 0.22);
    cairo_line_to(cr, x - s * 0.28, y - s * 0.22);
    ink(cr, Color::hex(0x2a6a2a), s * 0.12);
    cairo_stroke(cr);
    c.polygon({{x - s * 0.26, y - s * 0.18},
               {x + s * 0.44, y - s * 0.18},
               {x + s * 0.36, y + s * 0.1},
               {x - s * 0.17, y + s * 0.1}});
    c.body(Color::hex(0x5fc55a), 0.8, 0.3);
    for (double wx : {-0.1, 0.3}) {
        c.circle(x + wx * s, y + s * 0.32, s * 0.1);
        c.body(Color::hex(0x2a3a2a), 0.6, 0.3);
    }
}

void UiKit::envelope(Canvas& c, double x, double y, double s) {
    c.roundRect(x - s * 0.45, y - s * 0.3, s * 0.9, s * 0.6, 2);
    c.body(Color::hex(0xfff4d6), 1.0, 0.15);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.43, y - s * 0.27);
    cairo_line_to(cr, x, y + s * 0.05);
    cairo_line_to(cr, x + s * 0.43, y - s * 0.27);
    ink(cr, Color::hex(0xb08040), 1.2);
    cairo_stroke(cr);
    // The heart sits on the point of the flap like a seal, so it has to be drawn after the flap's
    // lines.
    heart(c, x, y + s * 0.05, s * 0.35);
}

void UiKit::tick(Canvas& c, double x, double y, double s, const Color& color) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.35, y);
    cairo_line_to(cr, x - s * 0.08, y + s * 0.28);
    cairo_line_to(cr, x + s * 0.4, y - s * 0.32);
    ink(cr, color.darker(0.6), s * 0.26);
    // Keeps the path for the second, narrower stroke, which leaves a dark rim of 0.05 s on each
    // side.
    cairo_stroke_preserve(cr);
    ink(cr, color, s * 0.16);
    cairo_stroke(cr);
}

void UiKit::friends(Canvas& c, double x, double y, double s) {
    // The two figures differ only in the sign of dx. Their heads, 0.15 s in radius, stay 0.06 s
    // apart.
    for (double dx : {-0.18, 0.18}) {
        double px = x + dx * s;
        c.circle(px, y - s * 0.14, s * 0.15);
        c.fill(kIconInk);
        c.ellipse(px, y + s * 0.22, s * 0.22, s * 0.15);
        c.fill(kIconInk);
    }
}
