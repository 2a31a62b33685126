// MD5 digests in lowercase hex: cache file names and the protected store's check codes.
#pragma once

#include <string>

namespace SHSupports {

class SHMd5 {
public:
    // The 32 lowercase hexadecimal characters of the MD5 of every byte of `text`.
    static std::string digestOfString(const std::string& text);
    // The same for a NUL-terminated text (null reads as empty).
    static std::string digestOfString(const char* text);
};

}  // namespace SHSupports
