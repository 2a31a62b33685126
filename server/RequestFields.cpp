/*
 * Reads the values of a request's form and checks them before a handler uses them. The parsers
 * return nothing for text they refuse; the readers fetch a field, parse it and on failure note an
 * error and return 0 or an empty value. A failure does not stop the reading, so a handler can read
 * its fields in a row but must check for an error before it uses them.
 */
#include "RequestFields.h"

#include <cmath>
#include <limits>

namespace gameserver {

namespace {

std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Space is below 0x21 and so refused. Bytes from 0x80 up fail whether char is signed (negative) or
// unsigned (above 0x7e).
bool isPrintableAscii(std::string_view text) {
    for (char c : text) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8.
size_t utf8Sequence(std::string_view text, size_t i, uint32_t& codePoint) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xe  ? 3
                    : (lead >> 3) == 0x1e ? 4
                                          : 0;
    // Checked before the following bytes are read, so a sequence cut off at the end of the text is
    // never read past it.
    if (length == 0 || i + length > text.size()) return 0;
    // Keeps the lead byte's own bits: for length 3 the mask is 0x7f >> 3 = 0x0f, the low four.
    codePoint = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3f);
    }
    // A code point must use its shortest form: C0 80 decodes to 0 in two bytes, below 0x80, and is
    // refused.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10ffff) return 0;
    // Surrogates belong to UTF-16 and are not valid in UTF-8.
    if (codePoint >= 0xd800 && codePoint <= 0xdfff) return 0;
    return length;
}

}  // namespace

std::optional<uint64_t> RequestFields::parseUnsigned(std::string_view text) {
    // The largest 64-bit number has 20 digits. Leading zeros count towards the limit.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, as the product would wrap around unnoticed. After
        // 1844674407370955161 a digit 5 still fits, while a 6 is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Takes ids bare or in quotes: [1, "2",,3] gives 1, 2, 3. One bad id refuses the whole list;
// duplicates stay in, and empty entries do not count towards the length limit.
std::optional<std::vector<uint64_t>> RequestFields::parseIdList(std::string_view text) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<uint64_t> ids;
    if (trim(text).empty()) return ids;
    size_t start = 0;
    // After the last item start is size + 1, which ends the loop. A trailing comma leaves start
    // equal to size, and that last round sees an empty item.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = trim(text.substr(start, end - start));
        start = end + 1;
        // The game writes a friend whose id it does not know as an empty entry; it names nobody.
        if (item.empty()) continue;
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
            item = item.substr(1, item.size() - 2);
        std::optional<uint64_t> id = parseUnsigned(item);
        if (!id || *id == 0) return std::nullopt;
        if (ids.size() == kMaxListLength) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

// Takes an optional minus, digits and an optional fraction; "+1", ".5", "5." and "1e5" are
// refused. Without exponents, the length limit keeps the value below 1e40.
std::optional<double> RequestFields::parseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 40) return std::nullopt;
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty()) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    double value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    double scale = 0.1;
    for (char c : fraction) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "12.34" this adds 3 * 0.1 and then 4 * 0.01 to 12, so the result can differ slightly
        // from the nearest double.
        value += (c - '0') * scale;
        scale /= 10;
    }
    return negative ? -value : value;
}

// Cuts by code points, so no character is split. The limit applies before trimming: leading blanks
// use it up too.
std::string RequestFields::cleanNickname(std::string_view text) {
    std::string out;
    size_t codePoints = 0;
    for (size_t i = 0; i < text.size() && codePoints < kMaxNicknameCodePoints;) {
        uint32_t codePoint = 0;
        size_t length = utf8Sequence(text, i, codePoint);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD stands in for a byte that is not UTF-8
            // Only one byte is skipped, so valid text after a broken sequence survives: E2 82 41
            // gives two replacement characters and "A".
            ++i;
        } else {
            // Control characters, line breaks among them, become spaces; those at either end are
            // then trimmed off.
            bool control = codePoint < 0x20 || codePoint == 0x7f || (codePoint >= 0x80 && codePoint < 0xa0);
            out.append(control ? " " : std::string(text.substr(i, length)));
            i += length;
        }
        ++codePoints;
    }
    return std::string(trim(out));
}

// A required field that is empty counts as missing. An optional one may come back as null or as an
// empty string, and callers handle both.
const std::string* RequestFields::field(const std::string& name, bool required) {
    const std::string* value = form_.find(name);
    if (required && (value == nullptr || value->empty())) {
        fail("missing field", name);
        return nullptr;
    }
    return value;
}

void RequestFields::fail(const char* what, const std::string& name) {
    // The first error is kept, so the answer names the field that failed first.
    if (error_.empty()) error_ = std::string(what) + ": " + name;
}

std::string RequestFields::requiredToken(const std::string& name, size_t maxBytes) {
    const std::string* value = field(name, true);
    if (value == nullptr) return {};
    if (value->size() > maxBytes || !isPrintableAscii(*value)) {
        fail("invalid field", name);
        return {};
    }
    return *value;
}

std::string RequestFields::optionalToken(const std::string& name, size_t maxBytes) {
    const std::string* value = field(name, false);
    if (value == nullptr || value->empty()) return {};
    // A value that is present gets the same checks as a required one, so a bad optional token
    // still fails the request.
    return requiredToken(name, maxBytes);
}

uint64_t RequestFields::requiredUnsigned(const std::string& name, uint64_t max) {
    const std::string* value = field(name, true);
    if (value == nullptr) return 0;
    std::optional<uint64_t> number = parseUnsigned(*value);
    if (!number || *number > max) {
        fail("invalid field", name);
        return 0;
    }
    return *number;
}

uint64_t RequestFields::requiredId(const std::string& name) {
    uint64_t id = requiredUnsigned(name, std::numeric_limits<uint64_t>::max());
    // A missing field also arrives here as 0, but its "missing field" error is already noted and
    // stays.
    if (id == 0) fail("invalid field", name);
    return id;
}

std::vector<uint64_t> RequestFields::requiredIdList(const std::string& name) {
    const std::string* value = field(name, true);
    if (value == nullptr) return {};
    std::optional<std::vector<uint64_t>> ids = parseIdList(*value);
    if (!ids) {
        fail("invalid field", name);
        return {};
    }
    return *ids;
}

// Rounds to the nearest whole number: "41.6" gives 42. The sign is checked before rounding, so
// "-0.2" is refused, and the limit after it, so a fraction that rounds down to max passes.
uint64_t RequestFields::requiredWholeDecimal(const std::string& name, uint64_t max) {
    const std::string* value = field(name, true);
    if (value == nullptr) return 0;
    std::optional<double> number = parseDecimal(*value);
    if (!number || *number < 0 || std::round(*number) > static_cast<double>(max)) {
        fail("invalid field", name);
        return 0;
    }
    return static_cast<uint64_t>(std::round(*number));
}

// A missing or empty field gives 0 without an error; negative values are allowed.
double RequestFields::optionalDecimal(const std::string& name) {
    const std::string* value = field(name, false);
    if (value == nullptr || value->empty()) return 0;
    std::optional<double> number = parseDecimal(*value);
    if (!number || !std::isfinite(*number)) {
        fail("invalid field", name);
        return 0;
    }
    return *number;
}

// Never fails the request: bad bytes and control characters are replaced and long text is cut.
std::string RequestFields::optionalText(const std::string& name) {
    const std::string* value = field(name, false);
    return value == nullptr ? std::string() : cleanNickname(*value);
}

}  // namespace gameserver
