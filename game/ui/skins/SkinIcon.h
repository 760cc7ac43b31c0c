// Shows an item's icon in an interface picture: the icon of that id from SpritesManager when there
// is one, else a colour of its own that stays the same for the same id (the catalogue's items ship
// without pictures). Shared by every skin screen; it holds no state.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine::ui
{
class Image;
}

namespace SkinIcon
{
/// A bright colour that stays the same for the same id.
engine::Color ColorFor(const std::string& id);
/// `image` shows the icon named `id`, or plain ColorFor(id) when there is no icon of that name.
void Show(engine::ui::Image& image, const std::string& id);
/// `image` shows the icon `name`; when there is none of that name, the icon `fallback` (a drawn
/// one), and nothing when neither exists.
void ShowNamed(engine::ui::Image& image, const std::string& name, const std::string& fallback);
} // namespace SkinIcon
