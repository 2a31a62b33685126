/*
 * Converts in both directions through single code points: decode one, check it, encode it. Bad
 * input never stops a conversion; it yields a replacement character and the loop goes on behind
 * it.
 */
#include "platform/jni/MXUtf16.h"

#include "engine/core/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

using engine::appendUtf8;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Splits the 20 bits left after the subtraction into two halves. U+1F600 leaves 0xF600,
        // whose upper part 0x3D gives 0xD83D and lower part 0x200 gives 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::u16string MXUtf16::fromUtf8(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // The minimum is the smallest code point that needs this length. C0 80 decodes to 0,
            // which is below 0x80, so it is rejected as overlong.
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte or an invalid lead: one replacement, go on with the next byte.
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t read = 1;
        // Stops at the first byte that is not a continuation, so a cut-off sequence does not
        // swallow what follows: E2 82 41 gives one U+FFFD and then "A".
        while (read <= extra && i + read < size && (bytes[i + read] & 0xC0) == 0x80) {
            c = (c << 6) | (bytes[i + read] & 0x3F);
            ++read;
        }
        if (read <= extra || c < minimum || c > 0x10FFFF || isSurrogate(c)) {
            // Truncated, overlong, out of range or an encoded surrogate.
            appendUtf16(out, kReplacement);
        } else {
            appendUtf16(out, c);
        }
        i += read;
    }
    return out;
}

std::string MXUtf16::toUtf8(const char16_t* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step of i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}
