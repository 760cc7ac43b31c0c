// The rewarded-video offer pop-up: "+amount", a ring that empties over six seconds, a watch button
// and a skip button. Its callback hears exactly one answer per opening: the video's result after
// WatchAd, false after Skip or when the ring runs out; later presses do nothing.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"

#include <functional>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIWatchRewardedVideo : public engine::Component
{
public:
    /// The countdown ring (fill 1 to 0) and "+amount".
    engine::Ref<engine::ui::Image> FillerImage;
    engine::Ref<engine::ui::Text> RewardText;
    std::function<void(bool)> onCompleteCallback;
    /// Seconds the offer stays.
    float timerTime = 6.0f;
    /// True once the offer has been answered.
    bool isClosed = false;

    /// Shows the offer of `rewardAmt` and starts the countdown; `onCallback` hears the answer.
    void Initialize(int rewardAmt, std::function<void(bool)> onCallback);
    /// The watch button: stops the countdown and plays the video; its result is the answer.
    void WatchAd();
    /// The skip button: the answer is false.
    void Skip();

    void OnDisable() override;

private:
    /// Closes the offer and passes `watched` on, once; returns the pop-up to the pool.
    void Answer(bool watched);

    engine::Tween m_countdown;
};
