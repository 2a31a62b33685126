/*
 * Enciphers and deciphers byte strings in whole 16-byte blocks. Encryption appends its own padding
 * and hands the result to runCipher; decryption cuts the input to whole blocks, runs the same
 * helper the other way and strips the padding. An OpenSSL failure reaches the caller as an empty
 * string.
 */
#include "supports/SHAES.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace SHSupports {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Copies at most N bytes of `text` into N zero bytes, so short keys and IVs never read past
// their end.
template <std::size_t N>
std::array<unsigned char, N> zeroPadded(const std::string& text) {
    std::array<unsigned char, N> bytes{};
    std::copy_n(text.begin(), std::min(text.size(), N), bytes.begin());
    return bytes;
}

// Runs AES-256-CBC without OpenSSL's padding over whole blocks; empty on failure.
std::string runCipher(const std::string& input, const std::string& key, const std::string& iv, bool encrypt) {
    if (input.empty()) return "";
    auto keyBytes = zeroPadded<SHAES::KEY_SIZE>(key);
    auto ivBytes = zeroPadded<SHAES::BLOCK_SIZE>(iv);

    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) return "";
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes.data(), ivBytes.data(),
                          encrypt ? 1 : 0) != 1)
        return "";
    // Without OpenSSL's padding, EVP_CipherFinal_ex fails on a partial block, so both callers must
    // pass a multiple of 16 bytes.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);

    // The spare block leaves room for an update that writes more than it was given; the resize
    // below cuts it off.
    std::string output(input.size() + SHAES::BLOCK_SIZE, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(&output[0]);
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return "";
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) return "";
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::string SHAES::encrypt(const std::string& plain, const std::string& key, const std::string& iv) {
    // 20 bytes give pad 12: 11 zeros and a final 12, 32 bytes in all. An input of 16 gets a whole
    // extra block, so the last byte is always a pad length.
    std::size_t pad = BLOCK_SIZE - plain.size() % BLOCK_SIZE;
    std::string padded = plain;
    padded.append(pad - 1, '\0');
    padded.push_back(static_cast<char>(pad));
    return runCipher(padded, key, iv, true);
}

std::string SHAES::decrypt(const std::string& cipher, const std::string& key, const std::string& iv) {
    std::string whole = cipher.substr(0, cipher.size() - cipher.size() % BLOCK_SIZE);
    std::string plain = runCipher(whole, key, iv, false);
    // Also catches a failed run, before back() and the subtraction below need a full block.
    if (plain.size() < BLOCK_SIZE) return "";

    auto pad = static_cast<unsigned char>(plain.back());
    std::size_t lastBlock = plain.size() - BLOCK_SIZE;
    // 32 bytes ending in 12 keep 16 + 4 = 20. The test for 16 or more stops the unsigned
    // subtraction from wrapping.
    std::size_t keep = pad >= BLOCK_SIZE ? 0 : BLOCK_SIZE - pad;
    plain.resize(lastBlock + keep);
    return plain;
}

}  // namespace SHSupports
