// Base64 and AES-256-ECB with PKCS#7: known answers, round trips and refusals.
#include "engine/io/Aes256Ecb.h"
#include "engine/io/Base64.h"

#include <gtest/gtest.h>

using engine::Aes256Ecb;
using engine::Base64;

namespace
{
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
// Exactly 32 characters, one byte each, as AES-256 needs. Changing the length would make every use
// of this key fail with the key error.
const std::vector<uint8_t> kKey = Bytes("lumenparcelwickstonebayquiverhue");
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardAlphabet)
{
    struct Case
    {
        const char* plain;
        const char* encoded;
    };
    // One byte left over ends in two padding signs, two bytes in one, and three bytes in none. The
    // last case yields the values 62, 63 and 60, and so covers both + and /.
    for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                   Case{"\xfb\xff", "+/8="}})
    {
        EXPECT_EQ(Base64::Encode(Bytes(c.plain)), c.encoded);
        auto back = Base64::Decode(c.encoded);
        ASSERT_TRUE(back.Ok()) << c.encoded;
        EXPECT_EQ(back.Value(), Bytes(c.plain));
    }
    // Spaces and line breaks are skipped wherever they stand: in front, between groups and at the
    // end.
    EXPECT_EQ(Base64::Decode(" Zm9v\r\nYg==\n").Value(), Bytes("foob"));
}

TEST(Base64, RefusesMalformedText)
{
    // In order: a group cut short, a character outside the alphabet, padding inside a group, one
    // padding sign too many, and padding with no data.
    for (const char* bad : {"Zm9", "Zm9v!", "Z=9v", "Zg===", "===="})
    {
        auto r = Base64::Decode(bad);
        ASSERT_FALSE(r.Ok()) << bad;
        EXPECT_NE(r.ErrorMessage().find("invalid Base64"), std::string::npos);
    }
}

TEST(Aes256Ecb, MatchesTheStandardTestVector)
{
    // FIPS-197 C.3: AES-256 of 00112233...ff under key 00..1f; PKCS#7 then adds one full block.
    std::vector<uint8_t> key(32), plain(16);
    for (int i = 0; i < 32; ++i)
        key[size_t(i)] = uint8_t(i);
    for (int i = 0; i < 16; ++i)
        plain[size_t(i)] = uint8_t(i * 0x11);
    auto out = Aes256Ecb::Encrypt(key, plain);
    ASSERT_TRUE(out.Ok());
    // 16 bytes of text plus 16 of padding. The known answer covers the first block alone, so just
    // that part is compared; the round trip below checks the rest.
    ASSERT_EQ(out.Value().size(), 32u);
    std::vector<uint8_t> first(out.Value().begin(), out.Value().begin() + 16);
    std::vector<uint8_t> expected = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                     0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Aes256Ecb::Decrypt(key, out.Value()).Value(), plain);
}

TEST(Aes256Ecb, RefusesWrongKeysLengthsAndPadding)
{
    auto shortKey = Aes256Ecb::Encrypt(Bytes("short"), Bytes("abc"));
    ASSERT_FALSE(shortKey.Ok());
    EXPECT_NE(shortKey.ErrorMessage().find("32-byte key"), std::string::npos);
    auto ragged = Aes256Ecb::Decrypt(kKey, std::vector<uint8_t>(15));
    ASSERT_FALSE(ragged.Ok());
    EXPECT_NE(ragged.ErrorMessage().find("16-byte blocks"), std::string::npos);
    // Three bytes are padded with thirteen bytes of value 13 to fill one block.
    auto cipher = Aes256Ecb::Encrypt(kKey, Bytes("abc")).Value();
    std::vector<uint8_t> otherKey = kKey;
    // One changed bit is enough to garble the decrypted block. The wrong key is noticed by the
    // padding that comes out, and since key and text are fixed, the result is the same on every
    // run.
    otherKey[0] ^= 1;
    auto wrong = Aes256Ecb::Decrypt(otherKey, cipher);
    ASSERT_FALSE(wrong.Ok());
    EXPECT_NE(wrong.ErrorMessage().find("bad padding"), std::string::npos);
}
