// The interface's look: the heavy display face of every bold label, and small builders
// for the start-up screens (a full-screen canvas, a stretched panel, a label, a rounded progress
// bar wired to a Slider). The screens' palette and buttons are in game/ui/prefabs/ScreenLook.h.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class GameObject;
class Transform;
namespace ui
{
class Slider;
}
} // namespace engine

namespace InterfaceLook
{
/// The display face (Debian's fonts-mplus, M+ 1 Black): heavy and soft, used for every bold label.
inline constexpr const char* kDisplayFontFile = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf";
/// Makes bold text use the display face (DejaVu Sans Bold stays when the file is missing).
void UseDisplayFont();
/// A screen-space canvas drawn above canvases with a lower order.
engine::GameObject* AddCanvas(engine::GameObject& root, int sortingOrder);
/// A child that covers its parent with a plain colour.
engine::GameObject* AddPanel(engine::Transform& parent, const std::string& name, const engine::Color& color);
/// A centred label at `y` canvas units above the centre.
engine::GameObject* AddLabel(engine::Transform& parent, const std::string& text, float fontSize, float y,
                             const engine::Color& color);
/// A rounded progress bar at `y` canvas units above the centre; returns its slider.
engine::ui::Slider* AddProgressBar(engine::Transform& parent, float y);
} // namespace InterfaceLook
