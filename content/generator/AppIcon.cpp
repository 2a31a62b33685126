/*
 * Paints the icon as vector shapes in one 256-unit space and saves it as a PNG per size. write()
 * sets the scale first, then paints background, cage and dart, each over the one before, so the
 * order of the calls decides what covers what. writeAll() goes through kSizes and stops at the
 * first size that fails.
 */
#include "AppIcon.h"

#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "Color.h"

const int AppIcon::kSizes[] = {16, 32, 48, 64, 128, 256};
const int AppIcon::kSizeCount = sizeof(kSizes) / sizeof(kSizes[0]);

namespace {

// Everything is drawn on a 256-unit square and scaled, so every size shows the same picture.
constexpr double kUnit = 256;

void sky(Canvas& c) {
    cairo_t* cr = c.cr();
    c.roundRect(8, 8, kUnit - 16, kUnit - 16, 44);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 8, 0, kUnit - 8);
    const Color top = Color::hex(0x2b3a78), bottom = Color::hex(0xf29e5c);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    // The fill keeps the path, because the outline stroke below still needs it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    c.stroke(Color::hex(0x1b2450), 6);
}

void cage(Canvas& c) {
    const Color iron = Color::hex(0x8a8f9c);
    // The companion waiting inside.
    c.circle(150, 152, 30);
    c.body(Color::hex(0xffd35c), 4);
    c.circle(140, 146, 5);
    c.fill(Color::hex(0x2a2a2a));
    c.circle(162, 146, 5);
    c.fill(Color::hex(0x2a2a2a));
    // Bars, roof and floor.
    for (int i = 0; i < 5; ++i) {
        // The bars are centred at 108, 129, 150, 171 and 192, evenly around the companion at x =
        // 150.
        const double x = 108 + i * 21;
        c.roundRect(x - 4, 100, 8, 104, 4);
        c.body(iron, 3);
    }
    c.roundRect(96, 90, 108, 18, 8);
    c.body(iron.darker(0.1), 3);
    c.roundRect(96, 198, 108, 18, 8);
    c.body(iron.darker(0.1), 3);
}

void dart(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 70, 70);
    // The dart is drawn along +x. As y grows downwards, this turn of 45 degrees about (70, 70)
    // makes it point down and right, towards the cage.
    cairo_rotate(cr, M_PI / 4);
    // The streak behind it.
    c.roundRect(-90, -5, 70, 10, 5);
    c.fill(Color(1, 1, 1, 0.45));
    c.roundRect(-20, -7, 64, 14, 7);
    c.body(Color::hex(0xd84a3a), 3);
    c.polygon({{44, -12}, {74, 0}, {44, 12}});
    c.body(Color::hex(0xe6e6ee), 3);
    c.polygon({{-26, 0}, {-40, -20}, {-14, -7}});
    c.body(Color::hex(0x3a7bd8), 2.5);
    c.polygon({{-26, 0}, {-40, 20}, {-14, 7}});
    c.body(Color::hex(0x3a7bd8), 2.5);
    cairo_restore(cr);
}

}  // namespace

bool AppIcon::write(int size, const std::string& path, std::string* error) {
    Canvas canvas(size, size);
    // At size 64 the scale is 0.25, so the 8-unit margin comes out as 2 pixels.
    cairo_scale(canvas.cr(), size / kUnit, size / kUnit);
    sky(canvas);
    // Nothing is drawn outside the rounded square.
    canvas.roundRect(11, 11, kUnit - 22, kUnit - 22, 41);
    canvas.clip();
    cage(canvas);
    dart(canvas);
    canvas.unclip();
    return canvas.writePng(path, error);
}

bool AppIcon::writeAll(const std::string& dir) {
    for (int i = 0; i < kSizeCount; ++i) {
        const int size = kSizes[i];
        const std::string side = std::to_string(size);
        const std::string path = dir + "/hicolor/" + side + "x" + side + "/apps/vexmoor.png";
        std::string error;
        if (!write(size, path, &error)) {
            std::fprintf(stderr, "vexmoor-assets: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}
