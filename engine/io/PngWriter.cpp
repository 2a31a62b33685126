/*
 * Encodes an SDL surface as PNG in memory and hands the finished bytes to AtomicFile in one go.
 * The encoder writes to a custom SDL stream whose callbacks append to the caller's vector, so a
 * failed encoding ends before the target path is touched.
 */
#include "engine/io/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/io/AtomicFile.h"

namespace engine {

namespace {
// An SDL stream that appends what is written to a byte vector.
size_t appendBytes(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    // SDL counts items, not bytes: size 4 and count 10 append 40 bytes and return 10. A smaller
    // result would mean a failed write.
    out->insert(out->end(), first, first + size * count);
    return count;
}

Sint64 positionOnly(SDL_RWops* stream, Sint64 offset, int whence) {
    // The encoder only ever asks where it is; the stream cannot move back.
    if (whence != RW_SEEK_CUR || offset != 0) return -1;
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1)->size());
}

int closeStream(SDL_RWops* stream) {
    // Frees only the stream; the vector belongs to the caller.
    SDL_FreeRW(stream);
    return 0;
}
}  // namespace

bool PngWriter::encode(SDL_Surface* surface, std::vector<std::uint8_t>& png, std::string* error) {
    png.clear();
    SDL_RWops* stream = surface ? SDL_AllocRW() : nullptr;
    if (!stream) {
        if (error) *error = surface ? SDL_GetError() : "no picture";
        return false;
    }
    stream->write = appendBytes;
    stream->seek = positionOnly;
    stream->close = closeStream;
    stream->hidden.unknown.data1 = &png;
    // The last argument makes SDL_image close the stream through closeStream, so it must not be
    // freed here again.
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

bool PngWriter::write(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::vector<std::uint8_t> png;
    if (!encode(surface, png, error)) return false;
    if (!AtomicFile::writeFile(path, png.data(), png.size())) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
