// Icons drawn in code: every named icon draws at small and large sizes with both opaque and clear
// pixels and soft edges, the same as measuring every pixel; the empty icon is clear; unknown names and bad sizes give
// nothing and warn.
#include "engine/core/Log.h"
#include "engine/render/Icons.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace
{
struct AlphaCounts
{
    int opaque = 0;
    int clear = 0;
    int partial = 0;
};

AlphaCounts CountAlpha(const PixelImage& image)
{
    AlphaCounts c;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    {
        const std::uint8_t a = image.rgba[i];
        (a == 255 ? c.opaque : a == 0 ? c.clear : c.partial)++;
    }
    return c;
}
} // namespace

TEST(IconsTest, EveryIconDrawsAtSmallAndLargeSizesWithSoftEdges)
{
    ASSERT_GE(Icons::Names().size(), 13u);
    for (const std::string& name : Icons::Names())
    {
        for (int size : {32, 256})
        {
            SCOPED_TRACE(name + " at " + std::to_string(size));
            const PixelImage image = Icons::Rasterize(name, size);
            ASSERT_EQ(image.width, size);
            ASSERT_EQ(image.height, size);
            ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size * size * 4));
            const AlphaCounts c = CountAlpha(image);
            EXPECT_GT(c.clear, 0) << "the background is transparent";
            if (name == "EmptyIcon")
            {
                EXPECT_EQ(c.opaque + c.partial, 0);
                continue;
            }
            EXPECT_GT(c.opaque, size * size / 20) << "a solid body";
            EXPECT_GT(c.partial, 0) << "anti-aliased edges";
            EXPECT_EQ(image.At(0, 0).a, 0) << "corners stay clear";
            EXPECT_EQ(image.At(size - 1, size - 1).a, 0);
        }
    }
}

// The drawing skips the squares a layer wholly covers or misses; that must never change a pixel.
// Sizes that are not a multiple of the square's side leave partial squares at the edges.
TEST(IconsTest, TheQuickDrawingEqualsMeasuringEveryPixel)
{
    for (const std::string& name : Icons::Names())
    {
        for (int size : {13, 96, 250, 768})
        {
            SCOPED_TRACE(name + " at " + std::to_string(size));
            const PixelImage quick = Icons::Rasterize(name, size);
            const PixelImage full = Icons::detail::RasterizeEveryPixel(name, size);
            ASSERT_EQ(quick.rgba.size(), full.rgba.size());
            EXPECT_TRUE(quick.rgba == full.rgba);
            EXPECT_TRUE(Icons::Rasterize(name, size).rgba == full.rgba) << "drawn once, copied after";
        }
    }
}

TEST(IconsTest, IconsKeepTheirColours)
{
    const PixelImage coin = Icons::Rasterize("Cash", 64);
    const Color32 rim = coin.At(32, 4); // inside the coin's rim, above the dollar sign
    EXPECT_EQ(rim.a, 255);
    EXPECT_GT(rim.r, 180);
    EXPECT_LT(rim.b, 80) << "gold, not grey";
    const PixelImage gem = Icons::Rasterize("Gem", 64);
    const Color32 face = gem.At(32, 40);
    EXPECT_GT(face.b, face.r) << "cyan";
    const PixelImage tick = Icons::Rasterize("Tick", 64);
    const Color32 stroke = tick.At(static_cast<int>(0.41f * 64), static_cast<int>(0.73f * 64));
    EXPECT_EQ(stroke, (Color32{255, 255, 255, 255})) << "white glyph";
}

TEST(IconsTest, UnknownNameOrBadSizeGivesNothingAndWarns)
{
    LogCapture log;
    EXPECT_TRUE(Icons::Rasterize("NoSuchIcon", 32).Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchIcon"));
    EXPECT_EQ(Icons::MakeSprite("NoSuchIcon", 32), nullptr);
    EXPECT_FALSE(Icons::Has("cash")) << "names are case-sensitive";
    EXPECT_TRUE(Icons::Rasterize("Star", 0).Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Star"));
}

TEST(IconsTest, SpriteCarriesNameAndClampedTexture)
{
    const auto sprite = Icons::MakeSprite("Lock", 48);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Lock");
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->Width(), 48);
    EXPECT_FALSE(sprite->texture->repeat);
}
