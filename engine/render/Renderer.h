// The painter interface between the node tree and a backend. Nodes compose their node-to-world
// transforms and submit textured triangles in world (design-point) space; a backend maps design
// points to its pixels and paints. The SDL renderer (window or off-screen), the GLES 2 painter
// (phone, window or off-screen), the recorder of the tests and the no-render mode are all just
// painters.
#pragma once

#include <cstddef>

#include "engine/render/BlendFunc.h"
#include "engine/render/ClipRect.h"
#include "engine/render/DrawColor.h"
#include "engine/render/DrawVertex.h"

namespace engine {

class Texture2D;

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
