// A clip rectangle in design points.
#pragma once

namespace engine {

struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace engine
