/*
 * Splits an element id by position: "0312" gives type 3 and digits 1 and 2, while digit 4 keeps
 * its default 0 because the text ends before it.
 */
#include "CNLevelCode.h"

#include "engine/core/Value.h"

CNLevelCode CNLevelCode::parse(const std::string& id) {
    CNLevelCode code;
    code.length_ = id.size();
    code.type_ = engine::Value::parseInt(id.substr(0, 2));
    for (int n = 2; n <= 4; ++n) {
        if (static_cast<std::size_t>(n) >= id.size()) break;
        const char c = id[static_cast<std::size_t>(n)];
        code.digits_[n - 2] = c >= '0' && c <= '9' ? c - '0' : NOT_A_DIGIT;
    }
    return code;
}

int CNLevelCode::digit(int n) const {
    // Also keeps the index into digits_ within 0..2.
    if (n < 2 || n > 4) return 0;
    return digits_[n - 2];
}

int CNLevelCode::digitOrZero(int n) const {
    const int d = digit(n);
    return d == NOT_A_DIGIT ? 0 : d;
}
