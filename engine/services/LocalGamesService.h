// The games service of the desktop build, where no platform service exists: one local player who
// signs in at once, achievement progress (the highest reported) and leaderboard bests (the highest
// posted), kept in "games-service.txt" in a folder and rewritten atomically on every change. Its
// "views" are log lines. It never talks to a network.
#pragma once

#include "engine/services/GamesService.h"

#include <map>
#include <optional>
#include <string>

namespace engine
{

/// Local stand-in for a platform games service, stored in one text file.
class LocalGamesService : public GamesService
{
public:
    /// Name of the file inside the folder.
    static constexpr const char* kFileName = "games-service.txt";

    /// Reads `folder`/games-service.txt if present; unreadable lines are skipped with a warning.
    explicit LocalGamesService(std::string folder);

    bool IsAuthenticated() const override { return m_state.signedIn; }
    /// Signs the local player in and stores it; fails only when the file cannot be written.
    void Authenticate(Completion done) override;
    /// Keeps the highest progress per achievement; fails when signed out, for a bad id or percent,
    /// or when the file cannot be written.
    void ReportProgress(const std::string& achievementID, double percent, Completion done) override;
    /// Keeps the best score per leaderboard; fails when signed out, for a bad id, or when the file
    /// cannot be written.
    void ReportScore(int64_t score, const std::string& leaderboardID, Completion done) override;
    /// Logs every leaderboard's best score.
    void ShowLeaderboardUI() override;
    /// Logs every achievement's progress.
    void ShowAchievementsUI() override;

    /// Signs the local player out and stores it.
    bool SignOut();
    /// Stored progress of an achievement, if any was reported.
    std::optional<double> AchievementProgress(const std::string& achievementID) const;
    /// Best score of a leaderboard, if any was posted.
    std::optional<int64_t> BestScore(const std::string& leaderboardID) const;
    /// The file's full path.
    const std::string& FilePath() const { return m_path; }

private:
    struct State
    {
        bool signedIn = false;
        std::map<std::string, double> achievements;
        std::map<std::string, int64_t> leaderboards;
    };

    void Load();
    /// Writes `next` and adopts it on success; logs and keeps the current state on failure.
    bool Commit(const State& next);
    static bool ValidID(const std::string& id);

    std::string m_path;
    State m_state;
};

} // namespace engine
