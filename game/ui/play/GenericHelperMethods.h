// Common actions for screens' buttons, so a control can reach them without code of its own: return
// the screen to the pool, play a click, the objectives screen, the games service's leaderboard and
// achievements views, an interstitial, the paid rewarded video, the achievements refresh, and the store and social
// pages (opened in the system's browser with xdg-open: a fixed program and one argument, never a shell). Nothing in the
// game calls these.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

class GenericHelperMethods : public engine::Component
{
public:
    /// The text a rewarded-video button shows when no video is available.
    static constexpr const char* kNoVideoMessage = "CHECK BACK LATER";
    /// Gems a testing button gives.
    static constexpr int kTestGems = 10000;

    /// Set up with the screen; no behaviour.
    engine::Ref<engine::GameObject> loadingDisplay;
    /// Store page addresses (settings): androidUrl is the game's own page the rate button opens.
    std::string iosUrl = "https://swarmline.example/store/ios";
    std::string androidUrl = "https://swarmline.example/store/android";
    /// The studio's social pages (settings).
    std::string fbUrl = "https://swarmline.example/social/facebook";
    std::string twitterUrl = "https://swarmline.example/social/twitter";
    std::string googlePlusUrl = "https://swarmline.example/social/googleplus";

    /// Returns this screen to the pool (the nearest pooled object at or above this one).
    void ReturnObjectToPool();
    /// Plays `clip` at volume 1, pitch 1, once.
    void PlayAudioClip(const std::string& clip);
    /// Plays "UIClick".
    void PlayUIClick();
    /// The game manager's objectives screen.
    void OpenObjectives();
    void CloseObjectives();
    /// The games service's views, through the games-service manager (sign-in first).
    void ShowLeaderboards();
    void ShowAchievements();
    /// Asks the ads facade for an interstitial.
    void ShowInterstitialAd();
    /// Without a rewarded video: the "CHECK BACK LATER" notification. With one: plays it and, once
    /// watched, pays `rewardAmt` cash (once) and shows the reward burst.
    void RewardedVideoWithReward(int rewardAmt);
    /// Re-evaluates every achievement against its statistic.
    void RefreshEverything();
    /// A testing button: 10000 "Gems".
    void GiveVirtualCurrency();
    /// Opens androidUrl.
    void OpenGameLinkToRate();
    void OpenFBPage();
    void OpenTwitterPage();
    void OpenGooglePlusPage();

    /// Opens an http or https `url` in the system's browser; false (with a log line) otherwise.
    static bool OpenUrl(const std::string& url);
};
