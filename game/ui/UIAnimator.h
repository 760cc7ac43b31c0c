// The screen animator on the root of a pooled screen: slides the screen's main container in from
// an edge (or scales it up) while its background dims in, or fades the whole screen; plays the
// reverse when the pool takes the screen back. Driven by enabling (enter) and by the object pool
// (exit); every tween runs in real time. It never returns the screen to the pool by itself.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "game/framework/PoolReturnAnimations.h"

#include <functional>

namespace engine::ui
{
class CanvasGroup;
class Image;
class RectTransform;
} // namespace engine::ui

class UIAnimator : public engine::Component, public IPoolReturnScreenAnimation
{
public:
    /// How the screen opens and closes.
    enum class OpenType
    {
        Animate = 0,
        Fade = 1
    };
    /// Direction of an Animate screen.
    enum class AnimationType
    {
        FromTop = 0,
        FromLeft = 1,
        FromRight = 2,
        FromBottom = 3,
        ScaleSmalToBig = 4
    };

    /// Raised when an enter animation ends; argument: the screen's object.
    static inline engine::Event<engine::GameObject*> animComplete;
    /// Raised by UIElementReturnedBack; argument: the screen's object.
    static inline engine::Event<engine::GameObject*> uiElementReturnedBack;

    OpenType openType = OpenType::Animate;
    /// Easing of the enter animation.
    engine::Ease smoothingCurveType = engine::Ease::Linear;
    /// Easing of the exit animation.
    engine::Ease exitSmoothingCurve = engine::Ease::InBack;
    /// Group alpha and interactivity of the screen (taken, or added, on the screen's object when created).
    engine::Ref<engine::ui::CanvasGroup> cg;
    AnimationType animType = AnimationType::FromTop;
    /// The part of the screen that moves or scales (may be absent: the timings still hold).
    engine::Ref<engine::ui::RectTransform> MainUIContainer;
    /// Background that dims in and out (may be absent).
    engine::Ref<engine::ui::Image> focusBG;
    /// Durations of a Fade screen, seconds; a fadeOutSpeed of 0 becomes 0.1 when created.
    float fadeInSpeed = 0.25f;
    float fadeOutSpeed = 0.25f;
    /// Anchored position of the container when the screen first starts (z = 0).
    engine::Vector3 defContainerPos{0, 0, 0};
    /// focusBG colour when the screen is created, and the same with alpha 0.
    engine::Color normalColor = engine::Color::White();
    engine::Color zeroAlpha{1, 1, 1, 0};
    /// Duration of an Animate enter, seconds.
    float animSpeed = 0.4f;
    /// True until the first enter has started.
    bool firstTime = true;
    /// Where the container waits while the screen is closed.
    engine::Vector3 offScreenPos{0, 0, 0};

    /// Plays the enter animation; AnimComplete runs when it ends.
    void ExecuteEnterAnim();
    /// Plays the exit over `speed` seconds (Fade screens use fadeOutSpeed), then runs `callBack`.
    /// `delay` is accepted and not used.
    void ExecuteExitAnim(std::function<void()> callBack, float speed, float delay = 0.0f) override;
    /// Announces that the screen is back in the pool (raises uiElementReturnedBack).
    void UIElementReturnedBack() override;
    /// Makes the screen interactable and raises animComplete.
    void AnimComplete();
    /// Computes offScreenPos from defContainerPos and animType.
    void DecideOffScreenPos();

    /// True between the end of the enter and the start of the exit.
    bool IsOpen() const { return m_open; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void CapturePositions();
    void SetContainerPos(const engine::Vector3& p);

    bool m_positionsKnown = false;
    bool m_exitStartedBeforeStart = false;
    bool m_startRan = false;
    bool m_open = false;
};
