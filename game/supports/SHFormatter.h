// Number texts that fit a small label: thousands separators, "K"/"M" units and the shortest form
// that fits a maximum length. Inputs are decimal digit strings (other text is handled as characters,
// never rejected).
#pragma once

#include <string>

namespace SHSupports {

class SHFormatter {
public:
    // "1234567" with groups of 3 → "1,234,567".
    static std::string formatUnsignedDigitalsWithComma(const std::string& digits, unsigned groupSize);
    // Scales down by 10^unitDigits (3 → "K", 6 → "M"), keeping up to `decimals` decimals, truncated:
    // "1234567", 3, 1 → "1,234.5K"; "1234567", 6, 2 → "1.23M"; "5000", 3, 1 → "5K". A number that
    // has no more than unitDigits digits is left unscaled (the unit is still appended).
    static std::string formatUnsignedDigitalsWithUnit(const std::string& digits, unsigned unitDigits,
                                                      unsigned decimals, bool appendUnit);
    // The first of the comma, "K" and "M" forms that is at most maxLength long, else the digits.
    static std::string formatUnsignedDigitalsWithMaxLength(const std::string& digits, unsigned maxLength,
                                                           unsigned decimals);
    // The same for a signed number: a leading "+" or "-" is kept in front and one character of
    // maxLength is kept for it. maxLength 0 returns the text unchanged.
    static std::string formatDigitalsWithMaxLength(const std::string& text, unsigned maxLength,
                                                   unsigned decimals);
};

}  // namespace SHSupports
