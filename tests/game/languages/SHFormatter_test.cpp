// Number texts for small labels.
#include <gtest/gtest.h>

#include <string>

#include "supports/SHFormatter.h"

namespace {

using SHSupports::SHFormatter;

// Checks the number formatter, which takes decimal digits as text and returns text. Three kinds of
// result are covered: commas between groups, a unit letter in place of the last digits, and a
// choice among these forms by the length allowed. Each test runs a table of cases and prints the
// input of one that fails.
TEST(SHFormatter, CommaGroups) {
    struct Case {
        std::string digits;
        unsigned group;
        std::string expected;
    };
    // Groups are counted from the right, so "123456" gets no leading comma, and a group of 6
    // leaves "1" before "234567". A group of 0 means no commas.
    for (const Case& c : {Case{"999", 3, "999"}, Case{"1234567", 3, "1,234,567"},
                          Case{"123456", 3, "123,456"}, Case{"1234", 3, "1,234"}, Case{"12", 3, "12"},
                          Case{"", 3, ""}, Case{"1234567", 6, "1,234567"}, Case{"1234567", 0, "1234567"}}) {
        EXPECT_EQ(SHFormatter::formatUnsignedDigitalsWithComma(c.digits, c.group), c.expected)
            << c.digits << " / " << c.group;
    }
}

TEST(SHFormatter, UnitForms) {
    struct Case {
        std::string digits;
        unsigned unit;
        unsigned decimals;
        bool appendUnit;
        std::string expected;
    };
    // unit is the number of digits cut off: "1234567" with 3 splits into "1234" and "567", and one
    // decimal keeps the "5". The fraction disappears when all the digits cut off are zeros, as in
    // "5000"; "1005" keeps its "0" because "005" is not all zeros.
    for (const Case& c : {
             Case{"1234567", 3, 1, true, "1,234.5K"},
             Case{"1234567", 6, 2, true, "1.23M"},
             Case{"5000", 3, 1, true, "5K"},
             Case{"1050", 3, 2, true, "1.05K"},
             Case{"1005", 3, 1, true, "1.0K"},  // truncated, not rounded; kept zeros stay
             Case{"1999", 3, 0, false, "1"},
             Case{"1234", 3, 9, true, "1.234K"},  // fewer decimals than asked exist
             Case{"999", 3, 1, true, "999K"},     // too small to scale, the unit is still added
             Case{"1000", 6, 0, true, "1000M"},
         }) {
        EXPECT_EQ(SHFormatter::formatUnsignedDigitalsWithUnit(c.digits, c.unit, c.decimals, c.appendUnit),
                  c.expected)
            << c.digits << " / " << c.unit << " / " << c.decimals;
    }
}

TEST(SHFormatter, MaxLength) {
    struct Case {
        std::string text;
        unsigned maxLength;
        unsigned decimals;
        std::string expected;
    };
    // Commas are preferred, then K, then M. "123,456" has 7 characters, so a limit of 6 gives
    // "123K".
    for (const Case& c : {
             Case{"123456", 7, 0, "123,456"}, Case{"123456", 6, 0, "123K"},
             Case{"1234567", 9, 0, "1,234,567"}, Case{"1234567", 8, 1, "1,234.5K"},
             Case{"1234567", 5, 1, "1.2M"},
             Case{"999", 3, 0, "999"},  // nothing shorter fits: the digits unchanged
         }) {
        EXPECT_EQ(SHFormatter::formatUnsignedDigitalsWithMaxLength(c.text, c.maxLength, c.decimals),
                  c.expected)
            << c.text << " / " << c.maxLength;
    }
    // A leading sign is accepted here and uses up one character of the limit, so 6 leaves 5 for
    // the number. Empty text and a lone sign come back unchanged.
    for (const Case& c : {
             Case{"-1234567", 6, 1, "-1.2M"},  // the K form 1,234.5K is longer than 5
             Case{"+1234567", 6, 1, "+1.2M"},
             Case{"10", 3, 0, "10"},  // the lobby's lives counter
             Case{"15", 3, 0, "15"},
             Case{"1000", 3, 0, "1K"},
             Case{"1234", 0, 0, "1234"},
             Case{"", 3, 0, ""},
             Case{"-", 3, 0, "-"},
         }) {
        EXPECT_EQ(SHFormatter::formatDigitalsWithMaxLength(c.text, c.maxLength, c.decimals), c.expected)
            << c.text << " / " << c.maxLength;
    }
}

}  // namespace
