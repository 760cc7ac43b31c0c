// Keeps the score of the session in play: money earned during the level (arrivals, cash pickups,
// one per gem pickup). At every counted session end it hands the score to the save data's best
// score, updates the play count and "STAT_HIGHSCORE" and has them saved. It never pays cash
// itself (the level finish does).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/PickupType.h"
#include "game/framework/QAV_Singleton.h"

#include <cstdint>

class ScoringSystem : public QAV_Singleton<ScoringSystem>, public IInitCallBack
{
public:
    /// Raised after every change of the score by increase, decrease or set (never by start or end).
    static inline engine::Event<> onScoreUpdated;

    /// The current score; 0 between sessions.
    int32_t sessionScore = 0;
    /// Whether the last counted session beat the best score held by the save data.
    bool isBest = false;
    /// Declared; no behaviour.
    float m_scoreCurveFactor = 0.0f;
    float m_timer = 0.0f;
    float m_baseScoreFactor = 0.0f;
    float m_CurrentScoreMultiplier = 0.0f;

    /// Follows pickups, then calls back and unregisters.
    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;

    /// Score ← 0, without an event.
    void StartSession();
    /// Score += amt; raises onScoreUpdated. `_Show` and `isPerfect` have no effect.
    void IncreaseScore(int amt, bool _Show, bool isPerfect);
    /// Score -= amt; raises onScoreUpdated and plays "UIError".
    void DecreaseScore(int amt);
    /// Score ← score; raises onScoreUpdated.
    void SetSessionScore(int score);
    /// The current score.
    int GetSessionScore() const { return sessionScore; }
    /// The current score (property form).
    int SessionScore() const { return sessionScore; }
    /// Unless `dontConsiderScore`: best score, "STAT_PLAY_COUNT" and "STAT_HIGHSCORE", saved; then
    /// score ← 0 without an event.
    void EndSession(bool dontConsiderScore);

    /// The pickup handler: a Gem adds 1 whatever its amount; other kinds are paid elsewhere.
    void Pickup_onPickup(PickupType type, int amount, engine::Vector3 pos);

private:
    engine::SubscriptionId m_pickup = 0;
    /// Adds with the sum held at the int32 limits (an overflow would turn a fortune negative).
    static int32_t SaturatingAdd(int32_t a, int64_t b);
};
