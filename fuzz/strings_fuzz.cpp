// Language files: any text parses into a table; parsing the same text twice gives the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "supports/SHLanguages.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = FuzzSupport::text(data, size);
    std::map<std::string, std::string> strings;
    SHLanguages::parseStrings(text, strings);
    for (const auto& [key, value] : strings) {
        // Keys and values can never hold the characters that delimit them.
        if (key.find_first_of("\";") != std::string::npos || value.find_first_of("\";") != std::string::npos)
            std::abort();
    }
    std::map<std::string, std::string> again = strings;
    SHLanguages::parseStrings(text, again);
    if (again != strings) std::abort();
    return 0;
}
