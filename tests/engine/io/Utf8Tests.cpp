// UTF-8 decoding with one strictness: shortest forms up to U+10FFFF, no surrogates; a broken
// sequence gives one U+FFFD per maximal ill-formed part. The loose pair keeps what old saves hold.
#include "engine/io/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace engine;

// The tests fall into two groups. The strict functions IsValid, Decode and Encode accept
// well-formed text unchanged and put U+FFFD in place of the rest, while DecodeLoose and
// AppendLoose keep an ill-formed value and report it through a valid flag. The text here has one
// character of each encoded length, from one byte to four.
TEST(Utf8, DecodesWellFormedTextAndEncodesItBack)
{
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
    EXPECT_TRUE(utf8::IsValid(text));
    EXPECT_EQ(utf8::Decode(text), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(utf8::Encode(utf8::Decode(text)), text);
    EXPECT_EQ(utf8::Decode("\xF4\x8F\xBF\xBF"), std::u32string(1, 0x10FFFF));
}

TEST(Utf8, RejectsEveryBrokenFormWithOneReplacementPerIllFormedPart)
{
    // clang-format off
    struct Case { const char* what; std::string bytes; std::u32string decoded; };
    // A lead byte whose next byte is out of range is replaced alone, and so is each leftover
    // continuation byte: ED A0 80 gives three. E2 82 is a correct start that was cut short, so it
    // gives one. Literals are split before "b" because the hex escape would otherwise swallow it
    // as a digit.
    const Case cases[] = {
        {"overlong two-byte slash",   "\xC0\xAF",           U"\uFFFD\uFFFD"},
        {"overlong three-byte",       "\xE0\x80\xAF",       U"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte",        "\xF0\x80\x80\xAF",   U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"high surrogate",            "\xED\xA0\x80",       U"\uFFFD\uFFFD\uFFFD"},
        {"low surrogate",             "\xED\xBF\xBF",       U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF",             "\xF4\x90\x80\x80",   U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"stray continuation",        "a\x80" "b",          U"a\uFFFDb"},
        {"truncated at the end",      "a\xE2\x82",          U"a\uFFFD"},
        {"truncated before ASCII",    "\xE2\x82" "b",       U"\uFFFDb"},
        {"byte that never leads",     "\xFF",               U"\uFFFD"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        EXPECT_FALSE(utf8::IsValid(c.bytes)) << c.what;
        EXPECT_EQ(utf8::Decode(c.bytes), c.decoded) << c.what;
    }
}

TEST(Utf8, EncodingASurrogateOrTooLargeAValueGivesTheReplacement)
{
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(utf8::Encode(std::u32string{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::Encode(std::u32string{0x110000}), "\xEF\xBF\xBD");
}

TEST(Utf8, TheLooseReaderKeepsOverlongAndSurrogateValuesAndWritesThemBack)
{
    const auto surrogate = utf8::DecodeLoose("\xED\xA0\x80", 0);
    ASSERT_TRUE(surrogate.has_value());
    // The payload bits of ED A0 80 are D, 20 and 0: 0xD000 + 0x800 = 0xD800.
    EXPECT_EQ(surrogate->codePoint, 0xD800u);
    EXPECT_FALSE(surrogate->valid);
    std::string back;
    utf8::AppendLoose(back, surrogate->codePoint);
    EXPECT_EQ(back, "\xED\xA0\x80");

    const auto overlong = utf8::DecodeLoose("\xC0\xAF", 0);
    ASSERT_TRUE(overlong.has_value());
    // C0 adds no bits and AF adds 0x2F, which is '/'. The length counts the bytes read, 2, not the
    // shortest form's 1.
    EXPECT_EQ(overlong->codePoint, U'/');
    EXPECT_EQ(overlong->length, 2u);

    // Loose still requires a complete sequence: E2 announces three bytes, and each following one
    // must be a continuation byte.
    EXPECT_FALSE(utf8::DecodeLoose("\xE2\x82", 0).has_value()) << "too short";
    EXPECT_FALSE(utf8::DecodeLoose("\xE2\x41\x41", 0).has_value()) << "not continuation bytes";
    EXPECT_TRUE(utf8::DecodeLoose("\xE2\x82\xAC", 0)->valid);
}

} // namespace
