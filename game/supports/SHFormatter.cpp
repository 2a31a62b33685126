/*
 * Shortens digit strings by inserting and cutting characters, without converting them to numbers,
 * so length is not limited by an integer type. The comma form is the base: the unit form turns its
 * last separator into a decimal point, and the length-limited forms try one after the other until
 * a text fits.
 */
#include "supports/SHFormatter.h"

#include <algorithm>

namespace SHSupports {

std::string SHFormatter::formatUnsignedDigitalsWithComma(const std::string& digits, unsigned groupSize) {
    if (groupSize == 0) return digits;
    const size_t length = digits.size();
    size_t separators = length / groupSize;
    if (separators == 0) return digits;
    // A length that divides evenly needs no separator in front of its first group.
    if (length % groupSize == 0) {
        if (separators == 1) return digits;
        --separators;
    }
    // For "1234567" in threes there are 7 / 3 = 2 separators, inserted at 4 and then at 1.
    // "123456" gives 2, less one for the even division.
    std::string result = digits;
    // Inserting from the right keeps the positions on the left valid.
    for (size_t i = 1; i <= separators; ++i) result.insert(length - i * groupSize, 1, ',');
    return result;
}

std::string SHFormatter::formatUnsignedDigitalsWithUnit(const std::string& digits, unsigned unitDigits,
                                                        unsigned decimals, bool appendUnit) {
    std::string result = formatUnsignedDigitalsWithComma(digits, unitDigits);
    const size_t length = result.size();
    // Longer than one group means that a separator was inserted. "1234567" with unit 6 is
    // "1,234567", so the point is at 8 - 1 - 6 = 1.
    if (length > unitDigits) {
        // The separator in front of the last group becomes the decimal point.
        const size_t point = length - 1 - unitDigits;
        result[point] = '.';
        const bool onlyZeros = std::all_of(result.begin() + static_cast<std::ptrdiff_t>(point) + 1,
                                           result.end(), [](char c) { return c == '0'; });
        // The whole fraction is tested, not just the decimals kept: "5001" with unit 3 and one
        // decimal gives "5.0K".
        if (decimals == 0 || onlyZeros) {
            result.resize(point);
        } else {
            result.resize(std::min(length, point + decimals + 1));
        }
    }
    if (appendUnit) {
        if (unitDigits == 3) result += 'K';
        if (unitDigits == 6) result += 'M';
    }
    return result;
}

std::string SHFormatter::formatUnsignedDigitalsWithMaxLength(const std::string& digits, unsigned maxLength,
                                                             unsigned decimals) {
    // Digits that already fill maxLength have no room for a comma: "1234" in 4 becomes "1.2K" with
    // one decimal, while "123" in 3 falls through to the plain digits.
    if (digits.size() < maxLength) {
        std::string comma = formatUnsignedDigitalsWithComma(digits, 3);
        if (comma.size() <= maxLength) return comma;
    }
    for (unsigned unit : {3u, 6u}) {
        std::string scaled = formatUnsignedDigitalsWithUnit(digits, unit, decimals, true);
        if (scaled.size() <= maxLength) return scaled;
    }
    // The fallback may be longer than maxLength.
    return digits;
}

std::string SHFormatter::formatDigitalsWithMaxLength(const std::string& text, unsigned maxLength,
                                                     unsigned decimals) {
    // Keeps maxLength - 1 below from wrapping around. That character is set aside even when the
    // text has no sign.
    if (maxLength == 0) return text;
    std::string sign;
    std::string digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        sign = digits.substr(0, 1);
        digits.erase(0, 1);
    }
    return sign + formatUnsignedDigitalsWithMaxLength(digits, maxLength - 1, decimals);
}

}  // namespace SHSupports
