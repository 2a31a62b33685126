/*
 * Reads the renderer's current picture into a surface and hands it to PngWriter. save chains the
 * two steps, capture then saveSurface, and stops at the first that fails, with that step's reason
 * left in *error when the caller passed one.
 */
#include "engine/backend/Screenshot.h"

#include <memory>

#include "engine/io/PngWriter.h"

namespace engine {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
}  // namespace

bool Screenshot::saveSurface(SDL_Surface* surface, const std::string& path, std::string* error) {
    if (!surface) {
        if (error) *error = "nothing to take a screenshot of";
        return false;
    }
    std::string why;
    if (!PngWriter::write(surface, path, &why)) {
        if (error) *error = "cannot write the screenshot '" + path + "': " + why;
        return false;
    }
    return true;
}

// The caller owns the returned surface and must free it with SDL_FreeSurface, as save does through
// its unique_ptr.
SDL_Surface* Screenshot::capture(SDL_Renderer* renderer, std::string* error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = "no picture to take a screenshot of";
        return nullptr;
    }
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    // The null test comes first so that a failed allocation is never dereferenced for its pixels
    // and pitch.
    if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                         surface->pitch) != 0) {
        if (error) *error = std::string("cannot read the picture: ") + SDL_GetError();
        return nullptr;
    }
    // The picture on screen is opaque; a screenshot must not inherit stray alpha from blending.
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // RGBA32 stores bytes in the order R, G, B, A, so alpha is at offset 3 of each pixel. Rows are
    // stepped by pitch because a row may be padded beyond w * 4 bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * surface->pitch + x * 4 + 3] = 255;
    return surface.release();
}

bool Screenshot::save(SDL_Renderer* renderer, const std::string& path, std::string* error) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(capture(renderer, error));
    return surface && saveSurface(surface.get(), path, error);
}

}  // namespace engine
