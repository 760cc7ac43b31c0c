// A flying experience star: rises a little and then flies to a point (growing to full size on the
// way), or floats up while it fades; either way it returns itself to the pool at the end. Offered
// to screens; no screen of this game shows experience.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

class UIXPStarDynamic : public engine::Component
{
public:
    engine::Ref<engine::ui::RectTransform> rt;
    engine::Ref<engine::ui::CanvasGroup> cg;

    /// Rises 50 units in 0.5 s, then after 0.25 s flies to (x, y) in 0.75-1 s and returns.
    void AnimTo(float x, float y);
    /// Rises `yDelta` units over 1 s while it fades out, then returns.
    void FadeUpAndReturn(float yDelta);

    void Awake() override;
    void OnDisable() override;

private:
    void Return();
};
