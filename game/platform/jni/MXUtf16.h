// Text conversion between the game's UTF-8 and Java's UTF-16. JNI's own "UTF" functions use
// modified UTF-8, which writes a character outside the Basic Multilingual Plane (an emoji in a
// Facebook name) as two three-byte halves that no UTF-8 reader accepts; these convert properly.
// Malformed input (a broken UTF-8 sequence, a lone surrogate) becomes U+FFFD.
#pragma once

#include <string>

class MXUtf16 {
public:
    static std::u16string fromUtf8(const std::string& text);
    static std::string toUtf8(const char16_t* text, std::size_t length);
    static std::string toUtf8(const std::u16string& text) { return toUtf8(text.data(), text.size()); }
};
