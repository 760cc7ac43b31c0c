// The games-service identifiers of the six achievements and the best-score leaderboard. They are
// configuration of the service, kept as settings (the defaults name themselves, as the local
// desktop service needs no issued ids); a build for a platform service sets the issued ones.
#pragma once

#include <string>

/// Games-service identifiers.
struct GPGSIds
{
    static inline std::string achievement_score_50 = "achievement_score_50";
    static inline std::string achievement_score_100 = "achievement_score_100";
    static inline std::string achievement_score_300 = "achievement_score_300";
    static inline std::string achievement_10_games = "achievement_10_games";
    static inline std::string achievement_50_games = "achievement_50_games";
    static inline std::string achievement_200_games = "achievement_200_games";
    static inline std::string leaderboard_highscore = "leaderboard_highscore";
};
