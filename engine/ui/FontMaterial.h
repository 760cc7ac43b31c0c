// How a label's glyphs are shaded beyond their colour and outline: a soft glow around them, its
// colour and its power. Shared by the labels that use it (as a font material is), so one change
// shows on all of them. Data only; the interface pass draws the glow.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui
{

class FontMaterial
{
public:
    Color glowColor = Color(1.0f, 0.85f, 0.3f, 0.9f);

    /// 0 (no glow) .. 1 (the glow reaches as far from the glyph as the font's distance field does).
    float GetGlowPower() const { return m_glowPower; }
    void SetGlowPower(float power) { m_glowPower = power < 0.0f ? 0.0f : (power > 1.0f ? 1.0f : power); }

private:
    float m_glowPower = 0.0f;
};

} // namespace engine::ui
