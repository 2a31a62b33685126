/*
 * Makes random tokens, hashes them with SHA-256 and compares the hashes; tokens and hashes are 64
 * lowercase hex digits, and an empty string stands for an OpenSSL failure.
 */
#include "SessionToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace gameserver {

namespace {

std::string hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xf]);
    }
    return out;
}

}  // namespace

std::string SessionToken::generate() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return hex(bytes, sizeof bytes);
}

std::string SessionToken::digest(const std::string& token) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), out, &size, EVP_sha256(), nullptr) != 1) return {};
    return hex(out, size);
}

bool SessionToken::sameDigest(const std::string& a, const std::string& b) {
    // Two failed digests are both empty and must not count as equal; sizes must match because
    // CRYPTO_memcmp reads a.size() bytes from each.
    if (a.empty() || a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace gameserver
