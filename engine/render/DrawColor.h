// A colour the painter modulates with, 8 bits a channel.
#pragma once

#include <cstdint>

namespace engine {

struct DrawColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

}  // namespace engine
