#pragma once

#include <cstdint>

// A colour with components in 0..1; the small arithmetic here is what keeps one palette consistent
// across every picture (outlines are always a darker shade of the fill, highlights a lighter one).
class Color {
public:
    double r = 0, g = 0, b = 0, a = 1;

    Color() = default;
    Color(double r, double g, double b, double a = 1.0) : r(r), g(g), b(b), a(a) {}
    static Color hex(uint32_t rgb, double alpha = 1.0);

    Color lighter(double amount) const;
    Color darker(double amount) const;
    Color mix(const Color& other, double t) const;
    Color withAlpha(double alpha) const;
};
