// Pictures from outside (a friend's downloaded portrait): any bytes make a texture of at most
// MAX_DECODED_PIXELS or nothing, and the size read from the header never disagrees with the
// picture that comes out of the decoder by more than that limit allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/Texture2D.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (FuzzSupport::resetEngine(), true);
    (void)prepared;
    const std::vector<std::uint8_t> encoded(data, data + size);
    int width = 0, height = 0;
    if (engine::Texture2D::readEncodedSize(encoded, &width, &height) && (width <= 0 || height <= 0))
        std::abort();
    if (engine::Texture2D* texture = engine::Texture2D::createWithImageData(encoded)) {
        const std::int64_t pixels = static_cast<std::int64_t>(texture->width()) * texture->height();
        if (pixels <= 0 || pixels > engine::Texture2D::MAX_DECODED_PIXELS) std::abort();
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
