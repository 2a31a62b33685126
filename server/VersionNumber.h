#pragma once

#include <string_view>
#include <vector>

namespace gameserver {

// An application version such as "1.2.10", compared number by number (1.2.10 is newer than 1.2.9).
// Whatever follows the leading digits of a part ("3-beta") is ignored; a missing part counts as 0.
class VersionNumber {
public:
    explicit VersionNumber(std::string_view text);

    bool operator<(const VersionNumber& other) const;

private:
    std::vector<unsigned long> parts_;
};

}  // namespace gameserver
