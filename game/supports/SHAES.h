// AES-256 in CBC mode over byte strings, with the game's own padding (encrypted cache files).
//
// The key text is copied into 32 zero bytes (at most 32 of its bytes), the IV into 16 zero bytes
// (at most 16). Encryption pads with p - 1 zero bytes and a final byte p, p = 16 - (length mod 16),
// so the output is always 1..16 bytes longer than the input. Decryption drops, from the last block,
// as many bytes as its last byte says (0 keeps the block, 16 or more drops all of it); the zero
// bytes of the padding are not checked.
#pragma once

#include <cstddef>
#include <string>

namespace SHSupports {

class SHAES {
public:
    static constexpr std::size_t BLOCK_SIZE = 16;
    static constexpr std::size_t KEY_SIZE = 32;

    static std::string encrypt(const std::string& plain, const std::string& key, const std::string& iv);
    // Only whole blocks are decrypted: trailing bytes of a truncated input are ignored.
    static std::string decrypt(const std::string& cipher, const std::string& key, const std::string& iv);
};

}  // namespace SHSupports
