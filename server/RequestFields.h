#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormBody.h"

namespace gameserver {

// Typed, validated reading of a request's form fields. The first problem is remembered as a short
// message naming the field (never echoing its value), so a handler reads everything it needs and
// then checks ok() once.
class RequestFields {
public:
    // Facebook allows 5000 friends; a longer list is not a real one.
    static constexpr size_t kMaxListLength = 5000;
    static constexpr size_t kMaxNicknameCodePoints = 64;

    explicit RequestFields(const FormBody& form) : form_(form) {}

    bool ok() const { return error_.empty(); }
    // For checks beyond the field's type (a level number that names no level).
    void markInvalid(const std::string& name) { fail("invalid field", name); }
    const std::string& error() const { return error_; }

    // Printable ASCII of 1..maxBytes bytes (identifiers, tokens).
    std::string requiredToken(const std::string& name, size_t maxBytes);
    // Same, but absent or empty gives "".
    std::string optionalToken(const std::string& name, size_t maxBytes);
    // An unsigned decimal number of at most max.
    uint64_t requiredUnsigned(const std::string& name, uint64_t max);
    // A non-zero 64-bit id.
    uint64_t requiredId(const std::string& name);
    // A list of ids such as [1,2,3] or ["1","2"].
    std::vector<uint64_t> requiredIdList(const std::string& name);
    // A non-negative decimal number such as 1234.000000, rounded to a whole number of at most max.
    uint64_t requiredWholeDecimal(const std::string& name, uint64_t max);
    // A decimal number, possibly negative; absent gives 0.
    double optionalDecimal(const std::string& name);
    // Free text (a nickname, a version): valid UTF-8 without control characters, cut to
    // kMaxNicknameCodePoints; absent gives "".
    std::string optionalText(const std::string& name);

    static std::optional<uint64_t> parseUnsigned(std::string_view text);
    static std::optional<std::vector<uint64_t>> parseIdList(std::string_view text);
    static std::optional<double> parseDecimal(std::string_view text);
    static std::string cleanNickname(std::string_view text);

private:
    const std::string* field(const std::string& name, bool required);
    void fail(const char* what, const std::string& name);

    const FormBody& form_;
    std::string error_;
};

}  // namespace gameserver
