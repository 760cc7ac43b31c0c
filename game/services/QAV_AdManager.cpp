#include "game/services/QAV_AdManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/progress/GameStatistics.h"

#include <memory>

using namespace engine;

void QAV_AdManager::Init(std::function<void()> callBack)
{
    m_sceneLoaded = Connection(SceneManager::SceneLoaded(), [](Scene&) {});
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void QAV_AdManager::ShowAd(float delay) { StartRoutine(ShowAdAfter(delay)); }

Routine QAV_AdManager::ShowAdAfter(float delay)
{
    if (delay <= 0.0f)
    {
        co_await NextFrame{};
    }
    else
    {
        co_await WaitForSeconds{delay};
    }
    ShowInterstitialAd();
}

void QAV_AdManager::ShowInterstitialAd() { ++m_interstitialRequests; }

bool QAV_AdManager::IsRewardedVideoAvailable() const
{
    return m_network.isRewardedVideoAvailable ? m_network.isRewardedVideoAvailable() : false;
}

void QAV_AdManager::ShowRewardedVideo(std::function<void(bool)> onCompleteCallback)
{
    if (!m_network.showRewardedVideo)
    {
        if (onCompleteCallback)
        {
            onCompleteCallback(true);
        }
        return;
    }
    // A network may report a video more than once (a retry, a late duplicate): the caller, which
    // pays a reward on success, hears only the first report.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(onCompleteCallback));
    m_network.showRewardedVideo(
        [pending](bool watched)
        {
            std::function<void(bool)> callback = std::move(*pending);
            *pending = nullptr;
            if (callback)
            {
                callback(watched);
            }
        });
}

bool QAV_AdManager::CanShowAd() const
{
    const std::int32_t playCount = GameStatistics::Instance()->GetStatValue("STAT_PLAY_COUNT");
    if (playCount < kFirstAdPlayCount)
    {
        return false;
    }
    if (isFirstTime)
    {
        return true; // never cleared, so every play from the third on may show one
    }
    const int gap = Random::Range(1, 3);
    return gap < playCount - lastAdShownGameCount;
}
