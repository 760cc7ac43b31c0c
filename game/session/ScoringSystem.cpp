/*
 * Accumulates a session score from direct calls and gem pickups, then settles it in EndSession.
 * Increases and decreases go through one saturating addition, and the score returns to zero at the
 * end whether or not it was counted. Screens that need the final score must read it before
 * EndSession.
 */
#include "game/session/ScoringSystem.h"

#include "engine/tween/Ease.h"
#include "game/audio/AudioManager.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/session/PlayEvents.h"

#include <limits>

void ScoringSystem::Init(std::function<void()> callBack)
{
    // Drops an earlier subscription first, so a repeated Init does not count each gem twice.
    PlayEvents::onPickup.Unsubscribe(m_pickup);
    m_pickup = PlayEvents::onPickup.Subscribe([this](PickupType type, int amount, engine::Vector3 pos)
                                              { Pickup_onPickup(type, amount, pos); });
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void ScoringSystem::OnDestroy() { PlayEvents::onPickup.Unsubscribe(m_pickup); }

// Sums in 64 bits, then clamps: 2147483640 + 100 gives 2147483647. Nothing stops at zero, so a
// score can go negative.
int32_t ScoringSystem::SaturatingAdd(int32_t a, int64_t b)
{
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max())
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min())
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

void ScoringSystem::StartSession() { sessionScore = 0; }

void ScoringSystem::IncreaseScore(int amt, bool _Show, bool isPerfect)
{
    (void)_Show;
    (void)isPerfect;
    sessionScore = SaturatingAdd(sessionScore, amt);
    onScoreUpdated.Raise();
}

void ScoringSystem::DecreaseScore(int amt)
{
    // Widened before the negation, because negating the smallest int would overflow in 32 bits.
    sessionScore = SaturatingAdd(sessionScore, -int64_t{amt});
    onScoreUpdated.Raise();
    AudioManager::Instance()->PlayAudioClip("UIError", 1.0f, 1.0f, false, false, engine::Ease::Linear, 0.0f);
}

void ScoringSystem::SetSessionScore(int score)
{
    sessionScore = score;
    onScoreUpdated.Raise();
}

void ScoringSystem::EndSession(bool dontConsiderScore)
{
    if (!dontConsiderScore)
    {
        GameDataManager* data = GameDataManager::Instance();
        // Must be compared before SetHighscore stores the new score, or the session would be
        // measured against itself. Equalling the old best is not a new best.
        isBest = sessionScore > data->GetHighscore();
        data->SetHighscore(sessionScore);
        GameStatistics* stats = GameStatistics::Instance();
        stats->LogIncreasingStat(GameStatistics::PLAY_COUNT, 1);
        // Read back from the save data, so the statistic follows the best held there and not
        // merely this session's score.
        const int32_t best = data->GetHighscore();
        if (best > stats->GetStatValue(GameStatistics::HIGHSCORE))
        {
            stats->LogMaxStat(GameStatistics::HIGHSCORE, best);
        }
        // The best score above saved before the statistics changed; without this save a quit
        // before the next scene load would lose the play count and a new "STAT_HIGHSCORE".
        data->Save();
    }
    // Also reached when the score is not considered; isBest then keeps the result of the last
    // counted session.
    sessionScore = 0;
}

void ScoringSystem::Pickup_onPickup(PickupType type, int amount, engine::Vector3 pos)
{
    (void)amount;
    (void)pos;
    if (type == PickupType::Gem)
    {
        IncreaseScore(1, true, false);
    }
}
