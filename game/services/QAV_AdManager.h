// The advertisement facade: the one place the game asks for interstitials, banners and rewarded
// videos. No ad network is attached: it answers that nothing is available, interstitials and banners
// do nothing, and a rewarded video asked for anyway completes at once with success. A network (or a
// test) can stand behind the same operations through SetNetwork; whatever it does, each request's
// completion reaches its caller once.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

#include <cstdint>
#include <functional>

class QAV_AdManager : public QAV_Singleton<QAV_AdManager>, public IInitCallBack
{
public:
    /// Plays between levels at the earliest once this many plays have been counted.
    static constexpr std::int32_t kFirstAdPlayCount = 3;
    /// Plays between two interstitials (kept as a setting; the pacing rule draws its own gap).
    static constexpr std::int32_t AdShowInterval = 2;

    /// What an attached ad network answers. Empty members keep the facade's own answers.
    struct Network
    {
        std::function<bool()> isRewardedVideoAvailable;
        /// Plays a rewarded video and reports whether it was watched to the end (possibly more than once).
        std::function<void(std::function<void(bool)>)> showRewardedVideo;
    };

    /// The play count at which the last interstitial was shown (a setting; nothing updates it).
    std::int32_t lastAdShownGameCount = 0;
    /// True from construction; nothing clears it.
    bool isFirstTime = true;

    /// Start-up: listens to scene loads (nothing to do there), reports done, calls back.
    void Init(std::function<void()> callBack) override;

    /// Asks for an interstitial one frame later (`delay` ≤ 0) or after `delay` s of game time.
    void ShowAd(float delay);
    /// Does nothing: no interstitials without a network.
    void ShowInterstitialAd();
    /// Whether a rewarded video can be shown now (false without a network).
    bool IsRewardedVideoAvailable() const;
    /// Whether an interstitial can be shown now (always false).
    bool IsInterstitialAvailable() const { return false; }
    /// Shows a rewarded video; `onCompleteCallback` is told once whether it was watched. Without a
    /// network it is called with true before this returns.
    void ShowRewardedVideo(std::function<void(bool)> onCompleteCallback);
    /// Banners: nothing to show.
    void ShowBannerAd() {}
    void HideBannerAd() {}
    /// Ad caching: nothing to cache.
    void CacheInterstitial() {}
    void CacheRewardedVideo() {}
    /// The interstitial pacing rule: false before the third play, then true (see the .cpp).
    bool CanShowAd() const;

    /// Puts `network` behind the facade (an empty Network takes it away again).
    void SetNetwork(Network network) { m_network = std::move(network); }

    /// Interstitial requests made so far (each one does nothing).
    int InterstitialRequests() const { return m_interstitialRequests; }

private:
    engine::Routine ShowAdAfter(float delay);

    Network m_network;
    int m_interstitialRequests = 0;
    engine::Connection m_sceneLoaded;
};
