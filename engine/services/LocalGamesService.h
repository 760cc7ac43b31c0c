// The games service of the desktop build, where no platform service exists: one local player who
// signs in at once, achievement progress (the highest reported) and leaderboard bests (the highest
// posted, with when it was set), kept in "games-service.txt" in a folder and rewritten atomically
// on every change. Its views are whatever the game installs (its own screens), else log lines. It
// never talks to a network.
#pragma once

#include "engine/services/GamesService.h"

#include <cstdint>
#include <functional>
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

    /// A leaderboard's best and when it was posted.
    struct Best
    {
        int64_t score = 0;    ///< the best score posted
        int64_t setAtUtc = 0; ///< seconds since 1970 (UTC) when it was posted; 0 when not recorded
    };
    /// The service's two views.
    enum class View
    {
        Leaderboards,
        Achievements,
    };
    /// Shows a view of `service`'s state (the game's screens).
    using ViewPresenter = std::function<void(const LocalGamesService& service, View view)>;
    /// The time now in seconds since 1970 (UTC).
    using Clock = std::function<int64_t()>;

    /// Reads `folder`/games-service.txt if present; unreadable lines are skipped with a warning and
    /// a copy of the file is kept. A file that cannot be read at all (not text, not one readable
    /// line, not a regular file) is renamed to NAME.corrupt beside it and the service starts empty.
    /// `clock` (the system's when empty) dates new bests.
    explicit LocalGamesService(std::string folder, Clock clock = {});

    /// Makes `presenter` show the views of every local service of this run (null: log lines).
    static void SetViewPresenter(ViewPresenter presenter);

    bool IsAuthenticated() const override { return m_state.signedIn; }
    /// Signs the local player in and stores it; fails only when the file cannot be written.
    void Authenticate(Completion done) override;
    /// Keeps the highest progress per achievement; fails when signed out, for a bad id or percent,
    /// or when the file cannot be written.
    void ReportProgress(const std::string& achievementID, double percent, Completion done) override;
    /// Keeps the best score per leaderboard; fails when signed out, for a bad id, or when the file
    /// cannot be written.
    void ReportScore(int64_t score, const std::string& leaderboardID, Completion done) override;
    /// Shows the leaderboards through the presenter, else logs every best score.
    void ShowLeaderboardUI() override;
    /// Shows the achievements through the presenter, else logs every achievement's progress.
    void ShowAchievementsUI() override;

    /// Signs the local player out and stores it.
    bool SignOut();
    /// Stored progress of an achievement, if any was reported.
    std::optional<double> AchievementProgress(const std::string& achievementID) const;
    /// Best score of a leaderboard, if any was posted.
    std::optional<int64_t> BestScore(const std::string& leaderboardID) const;
    /// Best of a leaderboard with its date, if any was posted.
    std::optional<Best> LeaderboardBest(const std::string& leaderboardID) const;
    /// Every achievement's stored progress, by id.
    const std::map<std::string, double>& Achievements() const { return m_state.achievements; }
    /// Every leaderboard's best, by id.
    const std::map<std::string, Best>& Leaderboards() const { return m_state.leaderboards; }
    /// The date of `setAtUtc` as stored in the file ("2026-12-25T05:26:14Z").
    static std::string FormatUtc(int64_t setAtUtc);
    /// The stored form back to seconds, if it is one.
    static std::optional<int64_t> ParseUtc(const std::string& text);
    /// The file's full path.
    const std::string& FilePath() const { return m_path; }

private:
    struct State
    {
        bool signedIn = false;
        std::map<std::string, double> achievements;
        std::map<std::string, Best> leaderboards;
    };

    void Load();
    /// Reads the text of the file into m_state; false when not one line of it could be read.
    bool Parse(const std::string& text);
    /// Renames the unreadable file aside and starts empty, saying so once.
    void SetAside(const std::string& reason);
    /// Writes `next` and adopts it on success; logs and keeps the current state on failure.
    bool Commit(const State& next);
    static bool ValidID(const std::string& id);

    std::string m_path;
    Clock m_clock;
    State m_state;
    bool m_writable = true; ///< false when an unreadable file could not be moved aside: never replaced
};

} // namespace engine
