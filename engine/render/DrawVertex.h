// One corner of a triangle: position in design points (origin lower left, y up), colour
// modulation (opacity folded into a) and texture coordinates in 0..1 (v = 0 is the top row).
#pragma once

#include "engine/render/DrawColor.h"

namespace engine {

struct DrawVertex {
    float x = 0, y = 0;
    DrawColor color;
    float u = 0, v = 0;
};

}  // namespace engine
