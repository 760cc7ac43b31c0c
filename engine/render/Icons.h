// The interface icons drawn in code from shapes (coin, gem, star, hand, gear, sound, vibration,
// tick, lock, play, empty): their names and their anti-aliased RGBA pictures at any size, on a
// transparent background, and the texture or interface sprite made of one. Part of rendering (it
// makes textures); the interface reaches it as engine::ui::Icons.
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::Icons
{

/// Every icon that can be drawn, in a fixed order ("Cash", "Gem", ... "EmptyIcon").
const std::vector<std::string>& Names();
/// True if `name` (case-sensitive) is one of Names().
bool Has(std::string_view name);
/// The icon as a square `sizePixels` x `sizePixels` RGBA picture (straight alpha, rows from the
/// top). Empty, with a warning naming the icon, for an unknown name or a size below 1.
engine::PixelImage Rasterize(std::string_view name, int sizePixels);

namespace detail
{
/// Rasterize's picture drawn with every pixel measured against every layer: what the quicker
/// drawing must equal (for tests).
engine::PixelImage RasterizeEveryPixel(std::string_view name, int sizePixels);
} // namespace detail

/// The icon as a clamped, mip-mapped texture; null (after Rasterize's warning) when it cannot be drawn.
inline std::shared_ptr<Texture> MakeTexture(std::string_view name, int sizePixels)
{
    engine::PixelImage image = Rasterize(name, sizePixels);
    if (image.Empty())
    {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->repeat = false;
    return texture;
}

/// The icon as an interface sprite named `name`; null when it cannot be drawn.
inline std::shared_ptr<ui::Sprite> MakeSprite(std::string_view name, int sizePixels)
{
    std::shared_ptr<Texture> texture = MakeTexture(name, sizePixels);
    if (!texture)
    {
        return nullptr;
    }
    return std::make_shared<ui::Sprite>(ui::Sprite{std::string(name), std::move(texture)});
}

} // namespace engine::Icons

namespace engine::ui
{
namespace Icons = engine::Icons;
} // namespace engine::ui
