/*
 * Turns image files, encoded bytes and raw RGBA into a texture's pixels, and writes them out as
 * PNG. Encoded input becomes tightly packed rows in decodeSurface, and each init method ends in
 * setPixels, which checks the size before it changes size, pixels and version, so a failed load
 * leaves an existing texture as it was. Bytes held in memory first pass readEncodedSize, which
 * parses the header by hand so that kind and pixel count are settled before a decoder runs.
 */
#include "engine/io/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/RefPtr.h"
#include "engine/io/PngWriter.h"

namespace engine {

namespace {
// Ids start at 1 and survive a change of pixels; the atomic counter keeps them distinct when
// textures are built on several threads.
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
    // SDL may pad its rows, so the source steps by pitch and the target by w * 4: row 2 of a
    // picture 3 pixels wide starts at byte 24 here.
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
    // Set only once the pixels are in, since TextureCache::reloadAllTextures reads this path again
    // and skips textures without one.
    path_ = fullPath;
    return true;
}

namespace {
// The caller must have checked that the bytes exist. Bytes 01 02 give 0x0102 = 258 here and 0x0201
// = 513 in littleEndian.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}
std::uint32_t littleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}
bool startsWith(const std::vector<std::uint8_t>& b, std::size_t at, const char* text, std::size_t length) {
    return b.size() >= at + length && std::memcmp(b.data() + at, text, length) == 0;
}
// Takes 64 bits so that a header value such as 0xffffffff arrives as 4294967295 and is refused
// instead of turning into a negative int.
bool setSize(std::int64_t w, std::int64_t h, int* width, int* height) {
    if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}
}  // namespace

bool Texture2D::readEncodedSize(const std::vector<std::uint8_t>& b, int* width, int* height,
                                const char** kind) {
    const char* unused = nullptr;
    if (!kind) kind = &unused;
    const std::size_t n = b.size();
    if (startsWith(b, 0, "\x89PNG\r\n\x1a\n", 8) && startsWith(b, 12, "IHDR", 4) && n >= 24) {
        *kind = "PNG";
        return setSize(bigEndian(b, 16, 4), bigEndian(b, 20, 4), width, height);
    }
    if (startsWith(b, 0, "BM", 2) && n >= 26) {
        *kind = "BMP";
        if (littleEndian(b, 14, 4) == 12)  // the old OS/2 header has 16-bit sizes
            return setSize(littleEndian(b, 18, 2), littleEndian(b, 20, 2), width, height);
        // A negative height marks rows stored top first: 0xffffff9c is -100 and gives 100. In 64
        // bits, negating the lowest 32-bit value cannot overflow.
        const std::int64_t h = static_cast<std::int32_t>(littleEndian(b, 22, 4));
        return setSize(static_cast<std::int32_t>(littleEndian(b, 18, 4)), h < 0 ? -h : h, width, height);
    }
    if (startsWith(b, 0, "RIFF", 4) && startsWith(b, 8, "WEBP", 4)) {
        *kind = "WEBP";
        // VP8X and VP8L store each side less one: the bytes 7f 07 00 are 1919 and give 1920.
        if (startsWith(b, 12, "VP8X", 4) && n >= 30)
            return setSize(littleEndian(b, 24, 3) + 1, littleEndian(b, 27, 3) + 1, width, height);
        if (startsWith(b, 12, "VP8 ", 4) && n >= 30)
            return setSize(littleEndian(b, 26, 2) & 0x3fff, littleEndian(b, 28, 2) & 0x3fff, width, height);
        if (startsWith(b, 12, "VP8L", 4) && n >= 25) {
            const std::uint32_t bits = littleEndian(b, 21, 4);
            return setSize((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1, width, height);
        }
        return false;
    }
    if (n >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // JPEG: walk the segments to the first start-of-frame.
        *kind = "JPG";
        std::size_t at = 2;
        while (at + 4 <= n) {
            if (b[at] != 0xff) return false;
            const std::uint8_t marker = b[at + 1];
            // Extra 0xff bytes may come before a marker; a step of one leaves the last of them
            // next to its code.
            if (marker == 0xff) {
                ++at;
                continue;
            }
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                at += 2;
                continue;
            }
            // The length counts its own two bytes but not the marker, hence the 2 + length below:
            // from 2, a length of 16 leads to 20.
            const std::size_t length = bigEndian(b, at + 2, 2);
            // C4, C8 and CC lie in the same range but start no frame, so no size can be read from
            // them.
            const bool frame =
                marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (frame) {
                if (at + 9 > n) return false;
                return setSize(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2), width, height);
            }
            if (length < 2) return false;
            at += 2 + length;
        }
        return false;
    }
    return false;
}

bool Texture2D::initWithImageData(const std::vector<std::uint8_t>& encoded) {
    if (encoded.empty()) return false;
    int claimedWidth = 0, claimedHeight = 0;
    const char* kind = nullptr;
    if (!readEncodedSize(encoded, &claimedWidth, &claimedHeight, &kind)) return false;
    // Multiplied in 64 bits, as two large sides overflow an int. 4096 x 4096 just passes.
    if (static_cast<std::int64_t>(claimedWidth) * claimedHeight > MAX_DECODED_PIXELS) return false;
    // Reads `encoded` in place; the 1 passed to the loader makes it close the stream, on failure
    // too.
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    if (!rw) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    // Only the decoder of the kind whose header was read runs.
    return decodeSurface(IMG_LoadTyped_RW(rw, 1, kind), w, h, pixels) && setPixels(w, h, std::move(pixels));
}

bool Texture2D::saveToFile(const std::string& path) const {
    if (path.empty() || pixels_.empty()) return false;
    // The surface borrows pixels_ and does not free them; the cast only satisfies SDL's signature.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                                          height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32));
    return surface && PngWriter::write(surface.get(), path, nullptr);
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
