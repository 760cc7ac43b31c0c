/*
 * Follows text from markup to placed glyphs without a window. RichText turns a string into
 * characters that each carry a colour and a size scale, and TextLayout turns those characters into
 * quads that point into the font's atlas. The tests feed the output of the first into the second
 * and check the values directly, with no engine running. The font is reached through shared
 * accessors, so glyphs one test loads may already be there for the next.
 */
#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

using namespace engine;

TEST(RichText, ColourTagsNamedColoursAndNesting)
{
    const Color white = Color::White();
    // A closing tag goes back to the enclosing colour: d is green #00D60A again and e is white.
    // Hex colours are compared as bytes, which avoids float rounding.
    auto chars = RichText::Parse("a<color=#00D60AFF>b<color=lime>c</color>d</color>e", white);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].color, white);
    EXPECT_EQ(Color32::From(chars[1].color), (Color32{0x00, 0xD6, 0x0A, 0xFF}));
    EXPECT_EQ(chars[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(Color32::From(chars[3].color), (Color32{0x00, 0xD6, 0x0A, 0xFF}));
    EXPECT_EQ(chars[4].color, white);
}

TEST(RichText, ColourValues)
{
    struct Case
    {
        const char* value;
        // No value means the text must be refused as a colour.
        std::optional<Color32> want;
    };
    // Short hex forms double each digit, so the alpha digit 8 of #f008 becomes 0x88 = 136, and a
    // missing alpha means 255. Quotes and letter case do not matter, but a name has to match in
    // full.
    const Case cases[] = {
        {"#FF000080", Color32{255, 0, 0, 128}},
        {"#00ff00", Color32{0, 255, 0, 255}},
        {"#f00", Color32{255, 0, 0, 255}},
        {"#f008", Color32{255, 0, 0, 136}},
        {"\"red\"", Color32{255, 0, 0, 255}},
        {"Orange", Color32{255, 165, 0, 255}},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"reddish", std::nullopt},
    };
    for (const Case& c : cases)
    {
        auto got = RichText::ParseColor(c.value);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.value;
        if (got)
        {
            EXPECT_EQ(Color32::From(*got), *c.want) << c.value;
        }
    }
}

TEST(RichText, UnknownTagsStayAndBadBytesAreReplaced)
{
    // A known tag with a value that cannot be read stays in the text just as an unknown tag does.
    EXPECT_EQ(RichText::StripTags("<b>X</b>2 <wave>hi</wave> <color=nope>z"), "X2 <wave>hi</wave> <color=nope>z");
    EXPECT_EQ(RichText::StripTags("a < b > c"), "a < b > c");
    // Characters of two, three and four bytes come back as they went in; a broken one as U+FFFD.
    EXPECT_EQ(RichText::StripTags("<b>\xC3\xA9</b>\xE2\x82\xAC<i>\xF0\x9F\x9A\x80</i>\xFF"),
              "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80\xEF\xBF\xBD");
    // The literal is split because a hex escape would take the following 3 as another digit. The
    // two bytes left over at the end give one replacement character together, hence four in all.
    std::u32string d = RichText::DecodeUtf8("\xC3\xB7"
                                            "3\xFF\xE2\x82");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], U'\u00F7');
    EXPECT_EQ(d[1], U'3');
    EXPECT_EQ(d[2], U'\uFFFD');
    EXPECT_EQ(d[3], U'\uFFFD'); // a truncated sequence
    // With markup switched off the tags are plain characters: 3 + 1 + 4 = 8.
    auto plain = RichText::Parse("<b>x</b>", Color::White(), false);
    EXPECT_EQ(plain.size(), 8u);
    // Absolute sizes are divided by the base size passed last, 20 / 10 = 2, while a percentage is
    // a scale already.
    auto sized = RichText::Parse("a<size=20>b</size><size=50%>c", Color::White(), true, 10.0f);
    ASSERT_EQ(sized.size(), 3u);
    EXPECT_FLOAT_EQ(sized[1].sizeScale, 2.0f);
    EXPECT_FLOAT_EQ(sized[2].sizeScale, 0.5f);
}

TEST(TextLayoutTest, DivisionSignHasAGlyphAndAlignmentPlacesLines)
{
    const GlyphInfo& div = Font::Bold().Glyph(U'\u00F7');
    ASSERT_TRUE(Font::Bold().IsValid());
    EXPECT_TRUE(div.visible);
    EXPECT_GT(div.advance, 0.2f);

    auto chars = RichText::Parse("÷3", Color::White());
    auto centred = TextLayout::Layout(chars, 1.0f, TextAlignment::Center, {0, 0});
    ASSERT_EQ(centred.quads.size(), 2u);
    float minX = centred.quads.front().min.x, maxX = centred.quads.back().max.x;
    EXPECT_NEAR(minX + maxX, 0.0f, 0.2f); // roughly symmetric about the origin
    auto left = TextLayout::Layout(chars, 1.0f, TextAlignment::Left, {10, 2});
    // The box is centred on the origin, so one 10 units wide has its left edge at -5.
    EXPECT_NEAR(left.quads.front().min.x, -5.0f, 0.2f);

    auto wrapped = TextLayout::Layout(RichText::Parse("one two three four", Color::White()), 1.0f,
                                      TextAlignment::TopLeft, {5, 10});
    EXPECT_GT(wrapped.size.y, 2.0f * Font::Default().LineHeight() * 0.9f); // at least two lines
    EXPECT_LE(wrapped.size.x, 5.0f + 1e-3f);
}

TEST(TextLayoutTest, CachedGlyphCoordinatesStayValidWhenTheAtlasGrows)
{
    Font& font = Font::Default();
    auto before = TextLayout::Layout(RichText::Parse("A", Color::White()), 1.0f, TextAlignment::Center, {0, 0});
    int height = font.AtlasHeight();
    for (char32_t c = 0x400; c < 0x4FF; ++c) // Cyrillic: enough new glyphs to grow the atlas
    {
        font.Glyph(c);
    }
    // Without real growth the comparison below would prove nothing.
    ASSERT_GT(font.AtlasHeight(), height);
    auto after = TextLayout::Layout(RichText::Parse("A", Color::White()), 1.0f, TextAlignment::Center, {0, 0});
    ASSERT_EQ(before.quads.size(), 1u);
    EXPECT_EQ(before.quads[0].uvMin, after.quads[0].uvMin); // atlas pixels, not fractions of its size
    EXPECT_EQ(before.quads[0].uvMax, after.quads[0].uvMax);
    EXPECT_LE(after.quads[0].uvMax.y, static_cast<float>(font.AtlasHeight()));
}
