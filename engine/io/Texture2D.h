// A picture in CPU memory, RGBA8888, row-major, top row first. Backends upload it lazily and
// re-upload when the version changes. Sizes are in pixels (one pixel per point).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Size.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Decodes an image file (by full path) with SDL2_image; null when it cannot be read.
    static Texture2D* createWithImageFile(const std::string& fullPath);
    // Decodes an encoded image held in memory (PNG, JPEG, BMP or WebP: pictures that come from
    // outside); null when it cannot be decoded, is of another kind, or says it is larger than
    // MAX_DECODED_PIXELS, which is refused before anything is decoded. GIF is not taken: the
    // system's GIF decoder frees memory it does not own on some damaged files.
    static Texture2D* createWithImageData(const std::vector<std::uint8_t>& encoded);
    static constexpr std::int64_t MAX_DECODED_PIXELS = 4096 * 4096;
    // The width and height an encoded image's header gives, and its kind as the decoder names it
    // ("PNG", "JPG", "BMP", "WEBP"); false when the kind is not one of those or the header is
    // cut short.
    static bool readEncodedSize(const std::vector<std::uint8_t>& encoded, int* width, int* height,
                                const char** kind = nullptr);
    // Null when the pixel count does not match width x height x 4 or a side is not positive.
    static Texture2D* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba);

    Texture2D();
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImageData(const std::vector<std::uint8_t>& encoded);
    bool initWithPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Writes the pixels as a PNG file, replacing it atomically (temporary file, then rename);
    // false on failure, the old file left as it was.
    bool saveToFile(const std::string& path) const;
    // Replaces the pixels (and size) and bumps the version.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::uint64_t id() const { return id_; }
    unsigned version() const { return version_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& getPath() const { return path_; }

    // Texture filtering wish of the game (antialiased by default); backends may read it.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    unsigned version_ = 0;
    std::string path_;
    bool antiAlias_ = true;
};

}  // namespace engine
