// One corner of a triangle: position in design points (origin lower left, y up), colour
// modulation (opacity folded into a) and texture coordinates in 0..1 (v = 0 is the top row).
#pragma once

#include <cmath>

#include "engine/render/DrawColor.h"

namespace engine {

struct DrawVertex {
    float x = 0, y = 0;
    DrawColor color;
    float u = 0, v = 0;

    // Farther out than this (or not numbers at all) is broken data: a software rasteriser turns
    // coordinates into fixed-point integers and must never see it. Painters drop a triangle with
    // such a corner whole.
    static constexpr float COORDINATE_LIMIT = 1e6f;
    bool isDrawable() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(u) && std::isfinite(v) &&
               std::fabs(x) < COORDINATE_LIMIT && std::fabs(y) < COORDINATE_LIMIT;
    }
    // Within its texture (a little slack for rounding). A picture area larger than its picture is
    // a fault of the caller, which SDL's renderer refuses to draw, and so every painter drops it.
    bool isInsideTexture() const {
        constexpr float SLACK = 1e-4f;
        return u >= -SLACK && u <= 1 + SLACK && v >= -SLACK && v <= 1 + SLACK;
    }
};

}  // namespace engine
