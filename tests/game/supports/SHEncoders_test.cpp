/*
 * Tests three converters of text and bytes: MD5 digests, AES-256 in CBC mode, and percent
 * encoding. They need no engine, so plain TEST cases are enough. The AES cases fix the stored
 * format: ciphertext is made of whole 16-byte blocks, and the last decrypted byte tells how much
 * of the last block to drop.
 */
#include <gtest/gtest.h>

#include <string>

#include "supports/SHAES.h"
#include "supports/SHMd5.h"
#include "supports/SHUrlEncoding.h"

using SHSupports::SHAES;
using SHSupports::SHMd5;
using SHSupports::SHUrlEncoding;

namespace {

// Takes two digits at a time, so "00ff" gives the bytes 0 and 255; a last odd digit is ignored.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// One character short of the 32 bytes AES-256 needs, so tests using it also go through the zero
// padding.
const std::string kKey = "a cache key of 31 characters...";
const std::string kIv = "0123456789012345";

}  // namespace

TEST(SHMd5Test, DigestsAreLowercaseHexOfTheRfcValues) {
    EXPECT_EQ(SHMd5::digestOfString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(SHMd5::digestOfString(""), "d41d8cd98f00b204e9800998ecf8427e");
    // A null pointer digests like the empty string. The cast gives nullptr the C string type.
    EXPECT_EQ(SHMd5::digestOfString(static_cast<const char*>(nullptr)), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(SHAESTest, SixteenBytesGainAFullPaddingBlockAndComeBack) {
    std::string plain = "exactly16bytes!!";
    std::string cipher = SHAES::encrypt(plain, kKey, kIv);
    EXPECT_EQ(cipher.size(), 32u);
    EXPECT_EQ(SHAES::decrypt(cipher, kKey, kIv), plain);
}

TEST(SHAESTest, EmptyTextIsOneBlockThatDecryptsToEmpty) {
    std::string cipher = SHAES::encrypt("", kKey, kIv);
    EXPECT_EQ(cipher.size(), 16u);
    EXPECT_EQ(SHAES::decrypt(cipher, kKey, kIv), "");
}

TEST(SHAESTest, RoundTripsEveryLengthAroundABlock) {
    for (std::size_t length = 0; length <= 33; ++length) {
        std::string plain(length, 'x');
        std::string cipher = SHAES::encrypt(plain, kKey, kIv);
        // Integer division gives the padded size: 15 characters make 16 bytes, 16 make 32 and 33
        // make 48.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(SHAES::decrypt(cipher, kKey, kIv), plain) << length;
    }
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt): our padding adds one block after the vector's four.
TEST(SHAESTest, AgreesWithThePublishedCbcAes256Vector) {
    std::string key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::string iv = fromHex("000102030405060708090a0b0c0d0e0f");
    std::string plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    std::string expected = fromHex(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

    std::string cipher = SHAES::encrypt(plain, key, iv);
    // 64 bytes of text plus one block of padding give 80, so only the first 64 can be held against
    // the published values.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(cipher.substr(0, 64), expected);
    EXPECT_EQ(SHAES::decrypt(cipher, key, iv), plain);
}

TEST(SHAESTest, KeyIsZeroPaddedToAndCutAt32Bytes) {
    std::string plain = "some record";
    std::string padded = kKey + std::string(32 - kKey.size(), '\0');
    EXPECT_EQ(SHAES::encrypt(plain, kKey, kIv), SHAES::encrypt(plain, padded, kIv));
    EXPECT_EQ(SHAES::encrypt(plain, padded + "ignored", kIv), SHAES::encrypt(plain, padded, kIv));
    EXPECT_NE(SHAES::encrypt(plain, "another key", kIv), SHAES::encrypt(plain, kKey, kIv));
    // A short IV is padded with zeros rather than read past its end.
    EXPECT_EQ(SHAES::encrypt(plain, kKey, "123"),
              SHAES::encrypt(plain, kKey, std::string("123") + std::string(13, '\0')));
}

// The last byte of the last block says how much of it to drop; the zeros are not checked.
TEST(SHAESTest, LastBlockKeepsWhatItsFinalByteSays) {
    struct Case {
        unsigned char last;
        std::size_t kept;
    };
    // Each block is 15 letters and the byte under test. A byte of 1 to 16 drops that many, so 5
    // keeps 11; 0 drops nothing, and 200, being over 16, leaves nothing.
    for (Case c : {Case{0, 16}, Case{1, 15}, Case{5, 11}, Case{15, 1}, Case{16, 0}, Case{200, 0}}) {
        std::string block = "ABCDEFGHIJKLMNO";
        block.push_back(static_cast<char>(c.last));
        // The first cipher block of a longer text is that block enciphered alone.
        std::string firstBlock = SHAES::encrypt(block, kKey, kIv).substr(0, 16);
        EXPECT_EQ(SHAES::decrypt(firstBlock, kKey, kIv), block.substr(0, c.kept)) << int(c.last);
    }
}

TEST(SHAESTest, TruncatedInputDecryptsOnlyWholeBlocks) {
    std::string cipher = SHAES::encrypt(std::string(20, 'y'), kKey, kIv);
    // 20 characters make 32 bytes; the three extra ones form no whole block and are ignored. With
    // only 7 bytes there is no block at all and the result is empty.
    EXPECT_EQ(SHAES::decrypt(cipher + "xyz", kKey, kIv), std::string(20, 'y'));
    EXPECT_EQ(SHAES::decrypt(cipher.substr(0, 7), kKey, kIv), "");
    EXPECT_EQ(SHAES::decrypt("", kKey, kIv), "");
}

TEST(SHUrlEncodingTest, EncodesLikeLibcurlAndDecodesBack) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    // The two bytes of a UTF-8 letter are escaped one by one, in uppercase hex. A space becomes
    // %20, not a plus, which is why decoding can leave a plus alone.
    for (const Case& c : {Case{"a b&c", "a%20b%26c"}, Case{"AZaz09-._~", "AZaz09-._~"},
                          Case{"a+b=c/d?", "a%2Bb%3Dc%2Fd%3F"}, Case{"\xC3\xA9", "%C3%A9"}, Case{"", ""}}) {
        EXPECT_EQ(SHUrlEncoding::encoding(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(SHUrlEncoding::decoding(c.encoded), c.plain) << c.encoded;
    }
}

TEST(SHUrlEncodingTest, DecodingLeavesPlusAndBrokenSequencesAlone) {
    EXPECT_EQ(SHUrlEncoding::decoding("a+b"), "a+b");
    EXPECT_EQ(SHUrlEncoding::decoding("100%"), "100%");
    EXPECT_EQ(SHUrlEncoding::decoding("%zz%4"), "%zz%4");
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    EXPECT_EQ(SHUrlEncoding::decoding("%00x"), std::string("\0x", 2));
}
