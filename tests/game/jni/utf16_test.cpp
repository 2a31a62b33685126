// Texts between the game's UTF-8 and Java's UTF-16.
#include <gtest/gtest.h>

#include "platform/jni/MXUtf16.h"

namespace {

TEST(Utf16, ConvertsEveryPlaneBothWays) {
    const std::string texts[] = {"", "plain", "café", "生命", "Ana 😀", "\xF4\x8F\xBF\xBF"};
    for (const std::string& text : texts) EXPECT_EQ(MXUtf16::toUtf8(MXUtf16::fromUtf8(text)), text) << text;
    EXPECT_EQ(MXUtf16::fromUtf8("😀"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"a\x80z", "a" + fffd + "z"},  // stray continuation byte
        {"a\xC3", "a" + fffd},         // cut short at the end
        {"\xE2\x82z", fffd + "z"},     // cut short before another character
        {"\xC0\xAF", fffd},            // overlong
        {"\xED\xA0\x80", fffd},        // an encoded surrogate (modified UTF-8's halves)
        {"\xF5\x80\x80\x80", fffd},    // beyond U+10FFFF
        {"\xFFz", fffd + "z"},         // no such lead byte
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(MXUtf16::toUtf8(MXUtf16::fromUtf8(input)), expected);
    }
    EXPECT_EQ(MXUtf16::toUtf8(std::u16string(u"x\xD800y\xDC00")), "x" + fffd + "y" + fffd);
}

}  // namespace
