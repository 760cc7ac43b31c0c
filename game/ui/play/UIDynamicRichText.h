// Floating text ("UI_ImpactText"), such as the final multiplier: a main and a second label set by
// Initialize, an optional glow flicker, and, when fadeOutUpAndReturn is set, a rise of 200 units a
// second while it fades out in two thirds of a second, after which it returns itself to the pool.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine::ui
{
class CanvasGroup;
class Text;
} // namespace engine::ui

class UIDynamicRichText : public engine::Component
{
public:
    /// Rise speed, canvas units per second, and fade speed, alpha per second.
    static constexpr float kRisePerSecond = 200.0f;
    static constexpr float kFadePerSecond = 1.5f;
    /// The glow flicker: this many blinks of kGlowBlinkSeconds off and on.
    static constexpr int kGlowBlinks = 6;
    static constexpr float kGlowBlinkSeconds = 0.15f;

    engine::Ref<engine::ui::Text> MainText;
    /// May be absent.
    engine::Ref<engine::ui::Text> SecText;
    /// The group the fade drives (may be absent: the text then only rises).
    engine::Ref<engine::ui::CanvasGroup> cg;
    bool AnimateGlow = false;
    bool fadeOutUpAndReturn = false;
    float defGlowPower = 1.0f;
    /// Anchored position at Initialize, and the rise so far.
    engine::Vector2 defPos{0, 0};
    float yDelta = 0.0f;

    bool IsRunning() const { return isRunning; }

    /// Sets both labels and their sizes, and starts the glow and the rise as configured.
    void Initialize(const std::string& mainText, const std::string& secText, float fontSize, float secFontSize);
    /// Stops and returns the item to the pool.
    void Reset();

    void Update() override;

private:
    engine::Routine GlowFlicker();

    bool isRunning = false;
};
