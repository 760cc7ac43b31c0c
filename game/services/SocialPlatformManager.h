// The games-service manager: signs the local player in when a control asks for the leaderboard or
// the achievements view, then re-reports the achievements, posts the best score and opens the
// service's view. Nothing is done with the service at start-up, and it keeps no state of its own
// (the sign-in state is the service's).
#pragma once

#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class SocialPlatformManager : public QAV_Singleton<SocialPlatformManager>, public IInitCallBack
{
public:
    /// The leaderboard the best score is posted to (the same value as GPGSIds::leaderboard_highscore).
    std::string hs_lb_id_android;
    /// The leaderboard's identifier on the other mobile platform; the posting code does not use it.
    std::string hs_lb_is_ios;

    /// Both leaderboard identifiers default to GPGSIds::leaderboard_highscore.
    SocialPlatformManager();

    /// Unregisters from the start-up, then calls back.
    void Init(std::function<void()> callBack) override;
    /// Signs in; on success re-reports the achievements, posts the in-memory best score and opens
    /// the leaderboard view. On failure nothing happens.
    void ShowLeaderboard();
    /// The same, opening the achievements view.
    void ShowAchievements();
    /// Posts `score` to hs_lb_id_android when the local player is signed in; otherwise nothing.
    void PostHighscore(int64_t score);

private:
    enum class View
    {
        Leaderboard,
        Achievements,
    };
    void SignInThenShow(View view);
    /// Logs the outcome of a sign-in (no caller in this game).
    void ProcessAuthentication(bool success);
    /// Logs an empty list of loaded achievements (no caller in this game).
    void ProcessLoadedAchievements(const std::vector<std::string>& achievements);
};
