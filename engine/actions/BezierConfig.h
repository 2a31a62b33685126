// A cubic Bézier curve's two control points and end point.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

}  // namespace engine
