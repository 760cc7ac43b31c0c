// A named interface picture: the name widgets and icon lists look it up by, and its texture.
// Shared (std::shared_ptr) between the icon lists and the images showing it; never drawn itself.
#pragma once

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
};

} // namespace engine::ui
