// The rising cash sign over taken cash: a pooled mesh that rises one unit while turning a quarter
// turn about its up axis, waits half a second and returns itself to the pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class MeshRenderer;
} // namespace engine

class DollarFX : public engine::Component
{
public:
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kTurnSeconds = 0.35f;
    static constexpr float kHoldSeconds = 0.5f;

    /// Its mesh renderer (set on the template).
    engine::Ref<engine::MeshRenderer> mr;

    /// Starts the effect from the object's current place: turned to -90 degrees, opaque.
    void Init();
    /// Keeps the material colour and replaces its alpha.
    void SetAlpha(float val);

private:
    void Animate();
};
