// The enter animator on a widget: plays one of twelve one-shot entrance or exit motions each time
// the widget is enabled (after animDelay seconds of real time), raises enterAnimComplete when it
// ends, and may then return the widget's pool item. Every tween runs in real time.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine::ui
{
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

class UIComponentEnterAnimator : public engine::Component
{
public:
    /// The motion.
    enum class AnimType
    {
        BigToNormal = 0,
        SmallToNormal = 1,
        FadeOutMovingUp = 2,
        FadeInFromUp = 3,
        FadeInFromDown = 4,
        FadeInFromLeft = 5,
        FadeInFromRight = 6,
        FadeOut = 7,
        FadeOutMovingLeft = 8,
        FadeOutMovingRight = 9,
        FadeOutMovingDown = 10,
        FadeOutAfterMoving = 11
    };
    /// Used as a number of seconds: scale motions last animSpeed ÷ 4, the others animSpeed ÷ 2.
    enum class AnimSpeed
    {
        Fast = 1,
        Normal = 2,
        Slow = 4
    };

    static constexpr float speedFactorForScale = 4.0f;
    static constexpr float speedFactorForFade = 2.0f;

    /// Raised when a motion ends; argument: the widget's object.
    static inline engine::Event<engine::GameObject*> enterAnimComplete;

    /// Group alpha of the widget, may be absent (taken from the widget's object when not set).
    engine::Ref<engine::ui::CanvasGroup> CG;
    AnimType animType = AnimType::BigToNormal;
    AnimSpeed animSpeed = AnimSpeed::Normal;
    /// Easing of every tween of the motion.
    engine::Ease easeType = engine::Ease::OutSine;
    /// Delay before the motion, seconds of real time.
    float animDelay = 0.0f;
    /// Return the widget's pool item when the motion ends.
    bool isAutoReturnToPoolAfterAnim = false;
    /// The widget's own rectangle (taken at the first start).
    engine::Ref<engine::ui::RectTransform> rt;
    /// Start scale of BigToNormal and of SmallToNormal.
    float bigScale = 4.0f;
    float smallScale = 0.5f;
    /// True until the first start.
    bool isFirst = true;
    /// Travel of the moving motions, canvas units.
    engine::Vector3 fadeMoveValues{100, 100, 0};
    /// Anchored position at the first start (z = 0).
    engine::Vector3 defPos{0, 0, 0};

    /// Hides the group and runs ExecuteAnim at once or after animDelay.
    void AnimEnter();
    /// Plays the motion of animType now.
    void ExecuteAnim();

    void OnEnable() override;
    void OnDisable() override;

private:
    void FirstStart();
    void MotionEnded(bool returnNow);
    void ReturnItem();
};
