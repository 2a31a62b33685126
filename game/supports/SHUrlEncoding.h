// Percent-encoding of request parameters, exactly as libcurl does it: everything but ASCII
// letters, digits and "-._~" becomes %XX (uppercase hex); decoding turns every %XX back ("+"
// stays "+").
#pragma once

#include <string>

namespace SHSupports {

class SHUrlEncoding {
public:
    static std::string encoding(const std::string& text);
    static std::string decoding(const std::string& text);
};

}  // namespace SHSupports
