// Writes what an SDL renderer shows as a PNG file.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

class Screenshot {
public:
    // Reads the renderer's current output (call before presenting); false with a one-line
    // reason in *error when it cannot be read or written.
    static bool save(SDL_Renderer* renderer, const std::string& path, std::string* error);
    // A copy of the renderer's current output (null when it cannot be read).
    static SDL_Surface* capture(SDL_Renderer* renderer, std::string* error);
    // Writes a surface as it is.
    static bool saveSurface(SDL_Surface* surface, const std::string& path, std::string* error);
};

}  // namespace engine
