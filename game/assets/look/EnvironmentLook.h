// Builders of the scenery's look: the water plane (coloured by "_Color" shallow and "_DeepColor"
// deep, with gentle waves), the sky gradient and light, platforms (a bright top on a coloured
// base) and the path strip material. Each builds objects or settings and keeps nothing.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace EnvironmentLook
{
/// A water plane of `size` × `size` units at height `y`; its material takes the theme colours.
engine::GameObject* BuildWater(float size, float y, const engine::Color& shallow, const engine::Color& deep);
/// Sets a theme's water colours on a water material ("_Color", "_DeepColor").
void SetWaterColors(engine::Material& water, const engine::Color& shallow, const engine::Color& deep);
/// Sky gradient, ambient light and a sun (a Light object, returned) for a bright daytime look.
engine::GameObject* ApplySky(const engine::Color& top, const engine::Color& horizon);
/// A platform: a rounded top slab of `size` (width X, height Y, length Z) whose top face lies at
/// the object's origin, on a coloured base.
engine::GameObject* BuildPlatform(engine::Transform* parent, const engine::Vector3& size, const engine::Color& top,
                                  const engine::Color& side);
/// The drawn path's material (bright, unlit-looking road).
std::shared_ptr<engine::Material> PathMaterial();
/// A flat strip `width` wide along `points` (ground points, y is kept), raised by `lift`.
std::shared_ptr<engine::Mesh> BuildStrip(const std::vector<engine::Vector3>& points, float width, float lift = 0.03f);
} // namespace EnvironmentLook
