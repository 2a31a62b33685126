/*
 * Wraps a cairo image surface in shape, paint and text helpers. Shape helpers replace the
 * context's current path, and the painting helpers then work on that path, so a shape comes first
 * and its fills and strokes follow. Most painting calls leave the path in place for the next one,
 * but gloss and clip use it up. Colour, line width, transform and clip live in the shared cairo
 * context, so callers that draw on it directly affect later calls. The finished surface goes out
 * through writePng.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {
void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

struct LayoutFree {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct FontFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
}  // namespace

// The context is created from the surface, so surface_ must stay declared before cr_ in the class.
// That order also destroys the context first. A new image surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

// A bare file name has no parent folder, so folder creation is skipped and ec stays clear. The
// error pointer may be null, in which case only the return value reports the failure.
bool Canvas::writePng(const std::string& path, std::string* error) const {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        if (error) *error = "cannot create " + parent.string() + ": " + ec.message();
        return false;
    }
    // Pending drawing must reach the pixels before they are encoded.
    cairo_surface_flush(surface_.get());
    cairo_status_t st = cairo_surface_write_to_png(surface_.get(), path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    cairo_t* c = cr();
    // The radius is held between 0 and half the shorter side, so opposite corners never overlap: a
    // 4 x 18 box asked for radius 5 gets 2. Radius 0 gives square corners.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_path(c);
    // The four arcs run clockwise from the top right, and cairo joins each to the next with a
    // straight line, which makes the sides.
    cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(c, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(c);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_path(cr());
    cairo_arc(cr(), cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr());
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_t* c = cr();
    cairo_new_path(c);
    // The scale applies only while the unit circle is added. It is undone before any stroke, so
    // the outline has even width all round. Both radii must be nonzero, because a zero scale puts
    // the context into an error state.
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
    cairo_close_path(c);
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& points) {
    cairo_new_path(cr());
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr(), points[i].first, points[i].second);
        else
            cairo_line_to(cr(), points[i].first, points[i].second);
    }
    cairo_close_path(cr());
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first tip straight up, as y grows downwards. Tips
        // and notches alternate, so 4 points give 8 corners, 45 degrees apart.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    polygon(p);
}

void Canvas::body(const Color& base, double outline, double spread) {
    cairo_t* c = cr();
    double x1, y1, x2, y2;
    // The gradient spans the path's own height, so a shape of any size gets the full light-to-dark
    // range. These extents leave out the stroke width.
    cairo_path_extents(c, &x1, &y1, &x2, &y2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    Color top = base.lighter(spread), bottom = base.darker(spread * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(c, g);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(g);
    // The outline is made more opaque than the fill so that translucent shapes keep a clear edge:
    // alpha 0.5 gives 0.8, and 0.82 is capped at 1. An outline of 0 skips the stroke.
    if (outline > 0) stroke(base.darker(0.6).withAlpha(std::min(1.0, base.a + 0.3)), outline);
}

void Canvas::fill(const Color& color) {
    setColor(cr(), color);
    cairo_fill_preserve(cr());
}

void Canvas::stroke(const Color& color, double width) {
    setColor(cr(), color);
    cairo_set_line_width(cr(), width);
    cairo_stroke_preserve(cr());
}

// Paints a white ellipse over the upper part of the current path, clipped to its shape. The path
// must have both width and height, since they become scale factors. The path is used up here, so
// build it again before painting more on the shape.
void Canvas::gloss(double strength) {
    cairo_t* c = cr();
    double x1, y1, x2, y2;
    cairo_path_extents(c, &x1, &y1, &x2, &y2);
    cairo_save(c);
    cairo_clip_preserve(c);
    double w = x2 - x1, h = y2 - y1;
    // The fade ends at 55% of the height, exactly where the ellipse below ends: its centre lies at
    // 5% and its vertical radius is 50%.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y1 + h * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(c, g);
    cairo_new_path(c);
    cairo_save(c);
    cairo_translate(c, x1 + w * 0.5, y1 + h * 0.05);
    cairo_scale(c, w * 0.48, h * 0.5);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    cairo_restore(c);
}

void Canvas::insideStroke(const Color& color, double width) {
    cairo_save(cr());
    cairo_clip_preserve(cr());
    setColor(cr(), color);
    // A stroke straddles the path and the clip removes the outer half, so the width is doubled:
    // asking for 2 strokes 4 and leaves 2 visible.
    cairo_set_line_width(cr(), width * 2);
    cairo_stroke_preserve(cr());
    cairo_restore(cr());
}

// Uses up the path and leaves a saved state on the context's stack. Each call needs its own
// unclip, which also undoes any colour, line width or transform set in between.
void Canvas::clip() {
    cairo_save(cr());
    cairo_clip(cr());
}

void Canvas::unclip() {
    cairo_restore(cr());
}

// Beyond r cairo keeps painting the outer colour, so an outer alpha of 0 makes a glow that ends
// softly inside the path.
void Canvas::radial(const Color& inner, const Color& outer, double cx, double cy, double r) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr(), g);
    cairo_fill_preserve(cr());
    cairo_pattern_destroy(g);
}

// Returns the width after shrinking, without the outline. The layout's advance width centres the
// text horizontally, while the ink box centres it vertically, so text without descenders still
// looks centred.
double Canvas::text(const std::string& text, double cx, double cy, double size, const Color& fill,
                    const Color& outline, double outlineWidth, double maxWidth) const {
    cairo_t* c = cr();
    std::unique_ptr<PangoLayout, LayoutFree> layout(pango_cairo_create_layout(c));
    // Latin first, then a CJK face with a real bold weight for whatever DejaVu lacks.
    std::unique_ptr<PangoFontDescription, FontFree> font(
        pango_font_description_from_string("DejaVu Sans, Noto Sans CJK SC"));
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    // Hinting off keeps glyph shapes independent of the machine's font settings.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), opts);
    cairo_font_options_destroy(opts);
    // The font options changed after the layout was created, so it has to be told to measure
    // again.
    pango_layout_context_changed(layout.get());

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    double w = logical.width / double(PANGO_SCALE);
    // Text is only ever shrunk, never enlarged. A width of 200 with a limit of 100 gives 0.5, and
    // a limit of 0 means no limit.
    double scale = (maxWidth > 0 && w > maxWidth) ? maxWidth / w : 1.0;
    double inkMid = (ink.y + ink.height / 2.0) / PANGO_SCALE;

    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_scale(c, scale, scale);
    cairo_new_path(c);
    cairo_move_to(c, -w / 2, -inkMid);
    pango_cairo_layout_path(c, layout.get());
    if (outlineWidth > 0) {
        setColor(c, outline);
        // The fill covers the inner half of this stroke, hence the doubling. Dividing by scale
        // keeps shrunken text from getting a thinner outline: width 2 at scale 0.5 strokes 8 here,
        // which is 4 after scaling, with 2 outside the glyph.
        cairo_set_line_width(c, outlineWidth * 2 / scale);
        cairo_stroke_preserve(c);
    }
    setColor(c, fill);
    cairo_fill(c);
    cairo_restore(c);
    return w * scale;
}

void Canvas::clear() {
    cairo_save(cr());
    // The clear operator erases to transparent, where ordinary painting would blend. Restoring
    // brings the normal operator back, and an active clip limits what is erased.
    cairo_set_operator(cr(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr());
    cairo_restore(cr());
}
