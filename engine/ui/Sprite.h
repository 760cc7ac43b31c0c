// A named interface picture: the name widgets and icon lists look it up by, its texture, and the
// part of the texture it covers with its pivot. Shared (std::shared_ptr) between the icon lists and
// the images showing it; never drawn itself.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class Texture;
}

namespace engine::ui
{

struct Sprite
{
    std::string name;                 ///< the asset's own name ("EmptyIcon", "CountryFlags_FR")
    std::shared_ptr<Texture> texture; ///< null: drawn as the image's plain colour
    /// x, y (from the texture's bottom-left), width, height in texture pixels; a width of 0 means
    /// the whole texture.
    Vector4 rect{0, 0, 0, 0};
    Vector2 pivot{0.5f, 0.5f}; ///< 0..1 of the rectangle
};

} // namespace engine::ui
