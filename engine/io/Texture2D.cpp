#include "engine/io/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "engine/core/RefPtr.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
}  // namespace

Texture2D* Texture2D::createWithImageFile(const std::string& fullPath) {
    return createAutoreleased<Texture2D>([&](Texture2D& t) { return t.initWithImageFile(fullPath); });
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    return createAutoreleased<Texture2D>(
        [&](Texture2D& t) { return t.initWithPixels(width, height, std::move(rgba)); });
}

Texture2D::Texture2D() : id_(g_nextTextureId.fetch_add(1)) {}

bool Texture2D::initWithImageFile(const std::string& fullPath) {
    // Decoding needs no display: SDL_image works on plain surfaces.
    SurfacePtr loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) return false;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    path_ = fullPath;
    return setPixels(rgba->w, rgba->h, std::move(pixels));
}

bool Texture2D::initWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    return setPixels(width, height, std::move(rgba));
}

bool Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

}  // namespace engine
