/*
 * Splits a dotted text into numbers once, at construction, so that comparing two versions is a
 * walk over both lists up to the first differing number.
 */
#include "VersionNumber.h"

#include <algorithm>

namespace gameserver {

VersionNumber::VersionNumber(std::string_view text) {
    size_t start = 0;
    // With <= an empty text or a trailing dot still yields a part: "1." becomes {1, 0}, which
    // orders the same as "1".
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        unsigned long part = 0;
        for (size_t i = start; i < end && text[i] >= '0' && text[i] <= '9' && part < 1000000000ul; ++i) {
            part = part * 10 + static_cast<unsigned long>(text[i] - '0');
        }
        parts_.push_back(part);
        start = end + 1;
    }
}

bool VersionNumber::operator<(const VersionNumber& other) const {
    size_t count = std::max(parts_.size(), other.parts_.size());
    for (size_t i = 0; i < count; ++i) {
        unsigned long mine = i < parts_.size() ? parts_[i] : 0;
        unsigned long theirs = i < other.parts_.size() ? other.parts_[i] : 0;
        if (mine != theirs) return mine < theirs;
    }
    return false;
}

}  // namespace gameserver
