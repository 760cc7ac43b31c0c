// The part every coins panel shares: shows the title and the amount it is given, bursts thirty
// cash icons from the amount into the currency display, runs the details' completion callback when
// its opening timer ends (1.75 s after Init), and then, when allowed, offers a rewarded video with
// a shrinking ring. Returned to the pool, it hides both labels until the next Init; disabled, it
// cancels its timers. The amount is only shown: paying it is the caller's business (onRVCB is told
// once whether the video was watched).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/framework/IInitCallBack.h"
#include "game/session/SessionDetails.h"

#include <functional>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UICoinsPanel : public engine::Component, public IResetToDefaults
{
public:
    /// Seconds from Init to the end of the opening timer.
    static constexpr float kOpeningSeconds = 1.75f;
    /// The icon burst: icons, the wait after the effect starts, and the wait after the last icon.
    static constexpr int kBurstIcons = 30;
    static constexpr float kBurstStartSeconds = 0.25f;
    static constexpr float kBurstEndSeconds = 1.0f;
    /// Seconds the amount takes to count up after a watched video.
    static constexpr float kRVCountSeconds = 1.0f;

    /// The title line and the amount line.
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::ui::Text> CoinsText;
    /// The currency display the icons fly into (may be absent).
    engine::Ref<engine::GameObject> VCUI;
    /// Replayed when a burst starts (may be absent).
    engine::Ref<engine::GameObject> CoinsBurstFX;
    /// The video offer: its group, its label, and the ring showing its remaining time.
    engine::Ref<engine::GameObject> RVObj;
    engine::Ref<engine::ui::Text> RVMsg;
    engine::Ref<engine::ui::Image> RVFiller;
    /// The details shown now.
    CoinDetails cd;

    /// Shows `details` and starts the opening timer, which runs details.onAnimCompleteCB when it
    /// ends and then shows the video offer if `ShowRV` and details.canShowRV.
    void Init(const CoinDetails& details, bool ShowRV);
    /// The offer: label, ring full, emptying over cd.RVTimer, then gone.
    void ShowRewardedVideoOption();
    /// The offer's button: plays the video; cd.onRVCB hears the result once, and a watched video
    /// counts the amount up to cd.afterRVCoinsGained with another burst.
    void OnRVClick();
    /// Waits `initDelay` s, bursts thirty icons from the amount into VCUI, then runs `OnComplete`.
    void StartCoinsCollect(float initDelay, std::function<void()> OnComplete);
    /// Hides both labels.
    void ResetToDefaults() override;

    void OnDisable() override;

private:
    engine::Routine ProcessCoinsCollect(float initDelay, std::function<void()> OnComplete);
    void OpeningTimerEnded(bool ShowRV);
    void RewardedVideoDone(bool watched);

    bool m_rvPressed = false;
};
