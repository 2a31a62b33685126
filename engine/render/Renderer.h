// The painter interface between the node tree and a backend. Nodes compose their node-to-world
// transforms and submit textured triangles in world (design-point) space; a backend maps design
// points to its pixels and paints. The SDL window, the off-screen software surface and the
// no-render mode are all just painters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

struct DrawColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// One corner of a triangle: position in design points (origin lower left, y up), colour
// modulation (opacity folded into a) and texture coordinates in 0..1 (v = 0 is the top row).
struct DrawVertex {
    float x = 0, y = 0;
    DrawColor color;
    float u = 0, v = 0;
};

// Blend factors as the GL constants particle files carry (GL_SRC_ALPHA = 770, GL_ONE = 1,
// GL_ONE_MINUS_SRC_ALPHA = 771, GL_ZERO = 0, GL_DST_COLOR = 774).
struct BlendFunc {
    int src = 770;
    int dst = 771;
    static BlendFunc alpha() { return {770, 771}; }
    static BlendFunc additive() { return {770, 1}; }
};

// Clip rectangle in design points.
struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame cleared to the colour; designWidth x designHeight points fill the target.
    virtual void beginFrame(float designWidth, float designHeight, DrawColor clear) = 0;
    // Triangles (count a multiple of 3). A null texture paints the vertex colours alone.
    virtual void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                               BlendFunc blend) = 0;
    // Clips nest: a pushed rectangle is intersected with the current one.
    virtual void pushClip(const ClipRect& rect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
