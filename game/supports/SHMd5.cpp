/*
 * Computes an MD5 with OpenSSL's one-shot call and writes it out as hex, the C-string form passing
 * through the std::string one.
 */
#include "supports/SHMd5.h"

#include <openssl/evp.h>

#include <cstring>

namespace SHSupports {

std::string SHMd5::digestOfString(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";

    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0xa7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::string SHMd5::digestOfString(const char* text) {
    return digestOfString(std::string(text ? text : ""));
}

}  // namespace SHSupports
