// Small builders for the start-up screens' look: a full-screen canvas, a stretched panel, a
// label, and a rounded progress bar wired to a Slider. Used by the splash and loading screens.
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
