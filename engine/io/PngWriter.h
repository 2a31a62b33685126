// Writes pictures as PNG files, replaced atomically like every other file the game writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PngWriter {
public:
    // The PNG bytes of a picture; false (with a reason) when it cannot be encoded.
    static bool encode(SDL_Surface* surface, std::vector<std::uint8_t>& png, std::string* error);
    // Encodes and replaces `path`; the old file stays on any failure.
    static bool write(SDL_Surface* surface, const std::string& path, std::string* error);
};

}  // namespace engine
