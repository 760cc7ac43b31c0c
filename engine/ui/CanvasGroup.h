// A group of interface widgets that share an opacity and an interactivity switch. The alpha of
// nested groups multiplies down the hierarchy (the drawing and touch routing read EffectiveAlpha).
#pragma once

#include "engine/core/Component.h"

namespace engine::ui
{

class CanvasGroup : public Component
{
public:
    /// Opacity of the group, 0..1 (clamped).
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    /// Whether widgets in the group take touches.
    bool interactable = true;
    /// Whether the group's widgets stop touches from reaching what lies behind them.
    bool blocksRaycasts = true;
    /// When true, groups above this one do not affect it.
    bool ignoreParentGroups = false;

    /// Alpha after multiplying every enclosing group's alpha (up to one that ignores its parents).
    float EffectiveAlpha() const;
    /// False if this or an enclosing group is not interactable.
    bool EffectiveInteractable() const;

private:
    float m_alpha = 1.0f;
};

} // namespace engine::ui
