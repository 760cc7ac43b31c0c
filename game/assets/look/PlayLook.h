// The look of the objects of a level's play: a gate's translucent panel with its posts and big
// sign, the rocket with its occupancy label and launch smoke, an obstacle's hazard block, and the
// view that draws a spline's extruded mesh (the drawn road). Builds objects only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace engine
{
class GameObject;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
class Transform;
} // namespace engine

namespace PlayLook
{
/// What a gate's look hands back for its component.
struct GateParts
{
    engine::MeshRenderer* panel = nullptr;
    engine::TextLabel* sign = nullptr;
};
/// A gate `width` wide under `parent`: a translucent panel of `color`, two white posts and a sign.
GateParts BuildGate(engine::Transform& parent, float width, const engine::Color& color);

/// What the rocket's look hands back.
struct RocketParts
{
    engine::TextLabel* counter = nullptr;
    engine::ParticleSystem* launchFX = nullptr;
};
/// The rocket's body standing on `parent`'s origin: hull, nose, band, window and four fins.
void BuildRocketBody(engine::Transform& parent);
/// The rocket of play: the body, its occupancy counter and the launch flame (stopped).
RocketParts BuildRocket(engine::Transform& parent);

/// An obstacle block of `size` (box, or an upright cylinder of diameter size.x) centred on
/// `parent`'s origin, in the hazard colours.
engine::GameObject* BuildObstacle(engine::Transform& parent, bool cylinder, const engine::Vector3& size);
} // namespace PlayLook

/// Keeps a MeshFilter's mesh equal to the SplineMesh on the same object (rebuilt when it changes).
class SplineMeshView : public engine::Component
{
public:
    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Mesh> m_mesh;
    std::uint64_t m_revision = ~0ull;
};
