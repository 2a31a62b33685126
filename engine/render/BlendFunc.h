// Blend factors as the GL constants particle files carry (GL_SRC_ALPHA = 770, GL_ONE = 1,
// GL_ONE_MINUS_SRC_ALPHA = 771, GL_ZERO = 0, GL_DST_COLOR = 774).
#pragma once

namespace engine {

struct BlendFunc {
    int src = 770;
    int dst = 771;
    static BlendFunc alpha() { return {770, 771}; }
    static BlendFunc additive() { return {770, 1}; }
};

}  // namespace engine
