#include "engine/io/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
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

// Converts a decoded picture (taking ownership) to tightly packed RGBA rows.
bool decodeSurface(SDL_Surface* decoded, int& width, int& height, std::vector<std::uint8_t>& pixels) {
    SurfacePtr loaded(decoded);
    if (!loaded) return false;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return false;
    pixels.assign(static_cast<std::size_t>(rgba->w) * rgba->h * 4, 0);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<std::size_t>(y) * rgba->w * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    width = rgba->w;
    height = rgba->h;
    return true;
}
}  // namespace

Texture2D* Texture2D::createWithImageFile(const std::string& fullPath) {
    return createAutoreleased<Texture2D>([&](Texture2D& t) { return t.initWithImageFile(fullPath); });
}

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& encoded) {
    return createAutoreleased<Texture2D>([&](Texture2D& t) { return t.initWithImageData(encoded); });
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    return createAutoreleased<Texture2D>(
        [&](Texture2D& t) { return t.initWithPixels(width, height, std::move(rgba)); });
}

Texture2D::Texture2D() : id_(g_nextTextureId.fetch_add(1)) {}

bool Texture2D::initWithImageFile(const std::string& fullPath) {
    // Decoding needs no display: SDL_image works on plain surfaces.
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!decodeSurface(IMG_Load(fullPath.c_str()), w, h, pixels) || !setPixels(w, h, std::move(pixels)))
        return false;
    path_ = fullPath;
    return true;
}

bool Texture2D::initWithImageData(const std::vector<std::uint8_t>& encoded) {
    if (encoded.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    if (!rw) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    return decodeSurface(IMG_Load_RW(rw, 1), w, h, pixels) && setPixels(w, h, std::move(pixels));
}

bool Texture2D::saveToFile(const std::string& path) const {
    if (path.empty() || pixels_.empty()) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                                          height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    std::string temp = path + ".tmp";
    if (IMG_SavePNG(surface.get(), temp.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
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
