// The values the game manager hands to the screens that close a session (the game-over screen and
// the score screen) and to the in-game display's multiplier step, and the small interfaces those
// screens implement so the session never needs their headers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// The text handed to the game-over screen.
struct GameOverDetails
{
    std::string MsgText;
};

/// What the coins panel shows and runs.
struct CoinDetails
{
    std::string ScoreText;                  ///< the headline
    std::string CoinsText;                  ///< the amount line
    std::int32_t totalCoinsGained = 0;      ///< the amount shown as collected
    std::function<void()> onAnimCompleteCB; ///< run when the count-up animation has finished
    std::int32_t afterRVCoinsGained = 0;    ///< the total if the rewarded video is watched
    std::int32_t RVCoinsGained = 0;         ///< the extra amount the video pays
    float RVTimer = 0.0f;                   ///< seconds the video offer stays up
    bool canShowRV = false;                 ///< whether the video offer may be shown
    std::string RVMsg;                      ///< the offer's label
    std::function<void(bool)> onRVCB;       ///< run with the video's outcome
};

/// The score screen's details: the coins panel's plus whether the score is a new best.
struct ScoreCoinsDetails : CoinDetails
{
    bool isBest = false;
};

/// The final multiplier step's hand-over to the in-game display.
struct ScoreMultiplierInfo
{
    std::int32_t mult = 1;      ///< the multiplier, truncated
    std::int32_t currScore = 0; ///< the score before it
    std::int32_t newScore = 0;  ///< the score after it
    bool isLevelPassed = false;
};

/// Details for a level-complete screen (not filled by the game manager).
struct LevelFinishDetails
{
    std::int32_t levelNo = 0;
    bool levelPassed = false;
    std::int32_t currScore = 0;
    std::int32_t bestScore = 0;
    bool isNewBest = false;
};

/// Details for the experience bar (not filled by the game manager).
struct XpLevelDetails
{
    std::int32_t currLevel = 0;
    std::int64_t currLevelXp = 0;
    std::int64_t nextLevelXp = 0;
};

/// A game-over screen ("UI_GameOver").
class IGameOverScreen
{
public:
    virtual ~IGameOverScreen() = default;
    virtual void Initialize(const GameOverDetails& details) = 0;
};

/// A score screen ("UI_ScoreCoins"): shows `details`; `allowRV` lets it offer the rewarded video.
class IScoreCoinsScreen
{
public:
    virtual ~IScoreCoinsScreen() = default;
    virtual void StartScreen(const ScoreCoinsDetails& details, bool allowRV) = 0;
};
