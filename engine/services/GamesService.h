// The platform's games service as the game sees it: sign-in of the local player, achievement
// progress, leaderboard scores and the service's own views. One service is in use per engine run
// (Current()); tests install a double. Completion callbacks may come later or inside the call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine
{

/// A games service: a signed-in player, achievements and leaderboards.
class GamesService
{
public:
    /// Receives whether a request succeeded.
    using Completion = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    /// True when the local player is signed in.
    virtual bool IsAuthenticated() const = 0;
    /// Signs the local player in; `done` gets the outcome (at once when already signed in).
    virtual void Authenticate(Completion done) = 0;
    /// Reports `percent` (0..100) progress of achievement `achievementID`; 100 completes it.
    virtual void ReportProgress(const std::string& achievementID, double percent, Completion done) = 0;
    /// Posts `score` to leaderboard `leaderboardID`.
    virtual void ReportScore(int64_t score, const std::string& leaderboardID, Completion done) = 0;
    /// Opens the service's leaderboard view.
    virtual void ShowLeaderboardUI() = 0;
    /// Opens the service's achievements view.
    virtual void ShowAchievementsUI() = 0;

    /// The service of this engine run: the installed one, else a LocalGamesService on the
    /// persistent-data folder, created at first use.
    static GamesService& Current();
    /// Makes `service` the one Current() returns for the rest of this run (null: back to local).
    static void Install(std::unique_ptr<GamesService> service);
};

} // namespace engine
