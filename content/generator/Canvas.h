#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"

// One picture being drawn: an ARGB cairo surface in design points (1 pixel = 1 point), y down as
// cairo has it. The helpers below give every picture the same look: a vertical soft gradient, a
// darker outline of the same hue and a glossy highlight on top.
class Canvas {
public:
    Canvas(int width, int height);

    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the PNG, creating the folders on the way; false (with errno-style text) on failure.
    bool writePng(const std::string& path, std::string* error) const;

    // Paths (they start a new path).
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void polygon(const std::vector<std::pair<double, double>>& points);
    void star(double cx, double cy, double outer, double inner, int points, double rotation = 0);

    // Painting the current path; the path is kept so calls can be chained.
    void body(const Color& base, double outline = 1.5, double spread = 0.28);
    void fill(const Color& color);
    void stroke(const Color& color, double width);
    void gloss(double strength = 0.45);
    // Outline drawn inside the current path only, so a shape never paints outside its physics size.
    void insideStroke(const Color& color, double width);
    // Clips to the current path (restored by the matching unclip).
    void clip();
    void unclip();
    void radial(const Color& inner, const Color& outer, double cx, double cy, double r);

    // Text centred on (cx, cy), shrunk to fit maxWidth; an outline is drawn when outlineWidth > 0.
    double text(const std::string& text, double cx, double cy, double size, const Color& fill,
                const Color& outline, double outlineWidth, double maxWidth = 0) const;

    void clear();

private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextFree {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
    std::unique_ptr<cairo_t, ContextFree> cr_;
};
