/*
 * Unpacks 0xRRGGBB values into 0..1 components and derives shades by linear mixing.
 */
#include "Color.h"

Color Color::hex(uint32_t rgb, double alpha) {
    return Color(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

Color Color::lighter(double amount) const {
    // The target carries this colour's own alpha, so only the hue and brightness shift.
    return mix(Color(1, 1, 1, a), amount);
}

Color Color::darker(double amount) const {
    return mix(Color(0.05, 0.03, 0.08, a), amount);
}

Color Color::mix(const Color& o, double t) const {
    return Color(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
}

Color Color::withAlpha(double alpha) const {
    return Color(r, g, b, alpha);
}
