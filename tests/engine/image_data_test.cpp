// Pictures that come from outside (downloaded avatars) are decoded only when their header says
// what kind and size they are, and a header claiming a huge picture is refused before decoding.
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Texture2D.h"

using engine::Texture2D;

namespace {

using ImageDataTest = EngineTest;

// The length comes from the string, so zero bytes inside it are kept.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes the highest byte first, as PNG does: 300 becomes 00 00 01 2c.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG signature and IHDR chunk (nothing after) claiming the size.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The literals with zero bytes need an explicit length, or they would end at the first zero.
    // The 13 is the length of the IHDR data: two 4-byte sizes and 5 more bytes. The closing
    // checksum is left at 0, and the size is still expected to be read.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\0\0\0", 5) + be32(0);
}

TEST_F(ImageDataTest, HeadersGiveTheSizeOfEachKind) {
    struct Case {
        const char* name;
        std::string data;
        bool known;
        int width, height;
        // Left empty where the kind is not checked.
        const char* kind = "";
    };
    // Most samples claim 300x200, which is 0x12c by 0xc8, stored in each format's own way. BMP
    // puts the low byte first, and a top-down one has the height negated, so -200 ends in 38 ff ff
    // ff. JPEG puts the high byte first and the height before the width. Extended WebP stores each
    // size less one: 0x12b and 0xc7. A JPEG segment length counts its own two bytes, so a length
    // of zero is invalid and gives a reader no way forward.
    const Case cases[] = {
        {"png", pngHeader(300, 200), true, 300, 200, "PNG"},
        {"gif (not taken)", std::string("GIF89a\x2c\x01\xc8\x00\0\0\0\x3b", 14), false, 0, 0},
        {"bmp with the old 16-bit header",
         "BM" + std::string(12, '\0') + std::string("\x0c\0\0\0\x2c\x01\xc8\0\x01\0\x18\0", 12), true, 300,
         200, "BMP"},
        {"bmp bottom-up", "BM" + std::string(16, '\0') + std::string("\x2c\x01\0\0\xc8\0\0\0", 8), true, 300,
         200},
        {"bmp top-down", "BM" + std::string(16, '\0') + std::string("\x2c\x01\0\0\x38\xff\xff\xff", 8), true,
         300, 200},
        {"jpeg after an app segment",
         std::string("\xff\xd8\xff\xe0\x00\x04..\xff\xc0\x00\x11\x08\x00\xc8\x01\x2c", 17), true, 300, 200,
         "JPG"},
        {"webp extended",
         "RIFF....WEBPVP8X" + std::string(8, '\0') + std::string("\x2b\x01\x00\xc7\x00\x00", 6), true, 300,
         200, "WEBP"},
        {"png cut short", pngHeader(300, 200).substr(0, 20), false, 0, 0},
        {"jpeg without a frame", std::string("\xff\xd8\xff\xe0\x00\x04..", 8), false, 0, 0},
        {"jpeg with a zero-length segment", std::string("\xff\xd8\xff\xe0\x00\x00\xff\xc0", 8), false, 0, 0},
        {"png of no size", pngHeader(0, 200), false, 0, 0},
        {"text", "<html>not found</html>", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Adds the sample's name to any failure message, since all of them share the same checks.
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        const char* kind = nullptr;
        EXPECT_EQ(Texture2D::readEncodedSize(bytes(c.data), &w, &h, &kind), c.known);
        // For refused data only the return value counts, and the outputs are not looked at.
        if (c.known) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            if (*c.kind) {
                EXPECT_STREQ(kind, c.kind);
            }
        }
    }
}

TEST_F(ImageDataTest, ARealPictureDecodesAndAHugeOrUnknownOneIsRefused) {
    // 24 bytes are 3 * 2 pixels of 4 bytes each.
    engine::RefPtr<Texture2D> small(Texture2D::createWithPixels(3, 2, std::vector<std::uint8_t>(24, 200)));
    ASSERT_NE(small.get(), nullptr);
    const std::string path = tempDir_ + "/small.png";
    ASSERT_TRUE(small->saveToFile(path));
    Texture2D* decoded = Texture2D::createWithImageData(bytes(readFile(path)));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);

    // A decompression bomb: a few bytes that would ask for 14 GB of pixels.
    EXPECT_EQ(Texture2D::createWithImageData(bytes(pngHeader(60000, 60000))), nullptr);
    // Just one column more than 4096 by 4096, so it is not only absurd sizes that are turned away.
    EXPECT_EQ(Texture2D::createWithImageData(bytes(pngHeader(4097, 4096))), nullptr);
    EXPECT_EQ(Texture2D::createWithImageData(bytes("P3 1 1 255 0 0 0")), nullptr);  // a kind not taken
}

}  // namespace
