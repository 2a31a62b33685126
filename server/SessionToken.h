#pragma once

#include <string>

namespace gameserver {

// Session tokens: random, handed to the client once, kept by the server only as a digest.
class SessionToken {
public:
    // 32 random bytes from the system's generator as 64 hex digits; empty if the generator fails.
    static std::string generate();
    // SHA-256 of the token, hex.
    static std::string digest(const std::string& token);
    // Compares two digests in constant time, so timing tells nothing about a guessed token.
    static bool sameDigest(const std::string& a, const std::string& b);
};

}  // namespace gameserver
