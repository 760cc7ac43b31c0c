// The component animator on a widget inside a screen: slides the widget in from an edge when it
// is enabled, or runs one of eight endless motions (rotation, shake, pulse, bob, repeated fade-ins,
// press-and-release). The pool starts its exit when the screen is returned. Real time unless a
// motion says game time; it never returns anything to the pool.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "game/framework/PoolReturnAnimations.h"

#include <functional>

namespace engine::ui
{
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

class UIComponentAnimator : public engine::Component, public IPoolReturnWidgetAnimation
{
public:
    /// Slide direction, or an endless motion.
    enum class AnimType
    {
        SlideDown = 0,
        SlideUp = 1,
        SlideRight = 2,
        SlideLeft = 3,
        Continuous = 4
    };
    /// The endless motion of a Continuous widget.
    enum class ContinuousAnimType
    {
        RotateLeft = 0,
        RotateRight = 1,
        IntervalShake = 2,
        SinScale = 3,
        SinMove = 4,
        FadeInFromDownRepeat = 5,
        FadeInFromUpRepeat = 6,
        PressRelease = 7
    };
    /// Used as a number of seconds in the durations (slides last animSpeed × 0.5 s).
    enum class AnimSpeed
    {
        Fast = 1,
        Normal = 2,
        Slow = 4
    };

    static constexpr float animSpeedFactor = 2.0f;
    static constexpr float speedFactorForFade = 2.0f;

    AnimType animType = AnimType::SlideDown;
    ContinuousAnimType contAnimType = ContinuousAnimType::RotateLeft;
    /// Shake and rest times of IntervalShake, seconds of game time.
    float ShakeDuration = 1.0f;
    float ShakeInterval = 1.0f;
    /// Peak scale of SinScale.
    float ScaleFactor = 1.2f;
    /// Amplitude of SinMove, canvas units.
    engine::Vector2 MoveValues{0.5f, 0.0f};
    /// Resting anchored position of slides and SinMove (set on the widget).
    engine::Vector3 defaultPos{0, 0, 0};
    /// Delay before an enter or before the endless motion starts, seconds of real time.
    float animDelay = 0.0f;
    AnimSpeed animSpeed = AnimSpeed::Normal;
    /// While true the endless motion holds still.
    bool pauseAnimContinuous = false;
    /// The widget's own rectangle (taken at the first start).
    engine::Ref<engine::ui::RectTransform> rt;
    /// True until the first slide enter.
    bool isFirst = true;
    /// Where a sliding widget waits.
    engine::Vector3 offScreenPos{0, 0, 0};
    /// Current strength of IntervalShake, 0..1.
    float shakeDamper = 1.0f;
    /// Easing of the repeated fade-ins.
    engine::Ease easeType = engine::Ease::OutSine;
    /// Travel of the repeated fade-ins, canvas units.
    engine::Vector3 fadeMoveValues{100, 100, 0};
    /// Anchored position at the first start (z = 0).
    engine::Vector3 defPos{0, 0, 0};
    /// Group alpha of the widget, may be absent (taken from the widget's object when not set).
    engine::Ref<engine::ui::CanvasGroup> CG;
    /// True when the next cycle of a repeating motion may begin.
    bool cycleStart = true;

    /// Slides in from offScreenPos to defaultPos (after animDelay).
    void ExecuteAnimEnter();
    /// Slides out to offScreenPos over `animTime` seconds, then runs `callback`; does nothing
    /// (and never calls back) for a Continuous widget.
    void ExecuteAnimExit(std::function<void()> callback, float animTime) override;
    /// Starts the endless motion routine (at once or after animDelay).
    void ExecuteContinuousAnim();
    /// Puts a sliding widget at its off-screen position.
    void ResetOutOfScreen();
    /// Computes offScreenPos from defaultPos and animType.
    void DecideOffScreenPos();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    bool IsSlide() const { return animType != AnimType::Continuous; }
    float Speed() const { return static_cast<float>(animSpeed); }
    void CaptureRect();
    void SetAnchored(const engine::Vector2& p);
    engine::Routine ContinuousRoutine();
    /// One frame of the endless motion.
    void Step();
    /// IntervalShake: a swing whose strength dies away over ShakeDuration, then rests.
    void StepIntervalShake();
    /// Repeated fade-ins: from below or above the resting place, fading in; the next cycle may
    /// begin when it ends.
    void StartFadeInCycle();
    /// PressRelease: shrink to 0.8, grow back to 1, half a second of rest before each.
    void StartPressReleaseCycle();

    bool m_rectKnown = false;
    bool m_startRan = false;
};
