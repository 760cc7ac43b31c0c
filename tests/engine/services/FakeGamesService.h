// A games service for tests: sign-in that can be made to fail, reports that can be made to fail,
// and a record of every request. Completions run inside the call. Tests only.
#pragma once

#include "engine/services/GamesService.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

/// Scriptable stand-in for the platform games service.
class FakeGamesService : public engine::GamesService
{
public:
    bool signedIn = false;                                       ///< the local player's state
    bool signInSucceeds = true;                                  ///< what Authenticate answers
    bool reportsSucceed = true;                                  ///< what ReportProgress and ReportScore answer
    std::vector<std::pair<std::string, double>> progressReports; ///< (achievement id, percent)
    std::vector<std::pair<std::string, int64_t>> scoreReports;   ///< (leaderboard id, score)
    int leaderboardViews = 0;
    int achievementViews = 0;

    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(Completion done) override
    {
        signedIn = signedIn || signInSucceeds;
        if (done)
        {
            done(signedIn);
        }
    }
    void ReportProgress(const std::string& achievementID, double percent, Completion done) override
    {
        progressReports.emplace_back(achievementID, percent);
        if (done)
        {
            done(signedIn && reportsSucceed);
        }
    }
    void ReportScore(int64_t score, const std::string& leaderboardID, Completion done) override
    {
        scoreReports.emplace_back(leaderboardID, score);
        if (done)
        {
            done(signedIn && reportsSucceed);
        }
    }
    void ShowLeaderboardUI() override { ++leaderboardViews; }
    void ShowAchievementsUI() override { ++achievementViews; }

    /// The achievement ids reported, in order.
    std::vector<std::string> ReportedIDs() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, percent] : progressReports)
        {
            ids.push_back(id);
        }
        return ids;
    }
};

} // namespace testing_support
