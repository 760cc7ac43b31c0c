/*
 * Keeps a fixed set of named counters in one map that is shared with GameDataManager. Init fills
 * the map with defaults, copies the saved counts over them and hands the map over, so the live
 * counters and the records to be saved are then the same objects. The logging calls look a record
 * up, change it, raise the event and hand the map over again. A reload of the progress runs the
 * copy once more, and each level load adds the time spent in the scene.
 */
#include "game/progress/GameStatistics.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/LevelLoader.h"
#include "game/progress/GameDataManager.h"

#include <algorithm>
#include <cmath>

void GameStatistics::Init(std::function<void()> callBack)
{
    // The order matters: LoadStats copies counts only into defined records, and its hand-over does
    // nothing until m_defined is set.
    DefineStatistics();
    m_defined = true;
    LoadStats();
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void GameStatistics::Awake()
{
    QAV_Singleton<GameStatistics>::Awake();
    // Gives play time a starting point before the first scene-loaded notification arrives.
    m_sceneLoadedAt = engine::Time::GameTime();
    m_sceneLoaded = engine::Connection(engine::SceneManager::SceneLoaded(),
                                       [this](engine::Scene&) { m_sceneLoadedAt = engine::Time::GameTime(); });
}

void GameStatistics::OnEnable()
{
    m_reload = engine::Connection(GameDataManager::gameSaveUpdated, [this] { LoadStats(); });
    m_beforeLoad =
        engine::Connection(LevelLoader::beforeLevelLoad,
                           [this](std::string)
                           {
                               double seconds = engine::Time::GameTime() - m_sceneLoadedAt;
                               // Clamping comes first because converting a double outside the
                               // int32_t range is undefined; 75.9 seconds adds 75.
                               Increase(PLAY_TIME, int32_t(std::trunc(std::clamp(seconds, 0.0, 2147483647.0))));
                           });
}

void GameStatistics::OnDisable()
{
    // m_sceneLoaded stays connected, so the time stamp still follows scene loads while this
    // component is disabled.
    m_reload.Reset();
    m_beforeLoad.Reset();
}

void GameStatistics::DefineStatistics()
{
    statsDict->Clear();
    auto define = [this](const char* id, const char* descr, int32_t count, bool visible)
    { statsDict->Set(id, std::make_shared<GameStat>(id, descr, count, "", visible)); };
    define(HIGHSCORE, "Highscore", 0, true);
    define(PLAY_COUNT, "Play Count", 0, true);
    define(PLAY_TIME, "Time Played", 0, false);
    define(WORDS_COLLECTED, "Words Collected", 0, false);
    define(PLAYER_LEVEL, "Player Level", 1, false);
    define(PERFECT_SLIDER_STOPS, "Perfect Punches", 0, false);
    define(LAST_PERFECT, "Last Perfect", 0, false);
}

void GameStatistics::LoadStats()
{
    if (std::shared_ptr<GameStatMap> saved = GameDataManager::Instance()->GetGameStats())
    {
        for (const auto& [id, stat] : *saved)
        {
            std::shared_ptr<GameStat>* defined = statsDict->Find(id);
            // Only the count is taken over; description and visibility stay as defined. Counts
            // under undefined ids are skipped, so the map handed over below lacks them.
            if (defined && stat)
            {
                (*defined)->SetCount(stat->Count());
            }
        }
    }
    HandOver();
}

void GameStatistics::HandOver()
{
    if (m_defined) // before Init an empty map would replace the loaded statistics
    {
        GameDataManager::Instance()->SaveStats(statsDict);
    }
}

void GameStatistics::Increase(const std::string& statID, int32_t amount)
{
    if (std::shared_ptr<GameStat> stat = GetGameStat(statID))
    {
        stat->IncreaseStatValue(amount);
        gameStatUpdated.Raise(statID, *stat, amount);
    }
    HandOver();
}

void GameStatistics::LogIncreasingStat(const std::string& statID, int32_t amountIncrease)
{
    Increase(statID, amountIncrease);
}

void GameStatistics::LogMaxStat(const std::string& statID, int32_t amount)
{
    if (std::shared_ptr<GameStat> stat = GetGameStat(statID))
    {
        if (stat->Count() < amount)
        {
            stat->SetCount(amount);
        }
        // The event carries the logged amount, not the stored one: with 50 stored and 30 logged,
        // listeners get 30 and a record that still holds 50.
        gameStatUpdated.Raise(statID, *stat, amount);
    }
    HandOver();
}

void GameStatistics::LogMinStat(const std::string& statID, int32_t amount)
{
    std::shared_ptr<GameStat> stat = GetGameStat(statID);
    // With the default of 0 stored, logging 12 changes nothing.
    if (stat && amount < stat->Count())
    {
        stat->SetCount(amount);
        gameStatUpdated.Raise(statID, *stat, amount);
    }
    HandOver();
}

void GameStatistics::LogGenericStat(const std::string& statID, int32_t amount)
{
    if (std::shared_ptr<GameStat> stat = GetGameStat(statID))
    {
        stat->SetCount(amount);
        gameStatUpdated.Raise(statID, *stat, amount);
    }
    HandOver();
}

void GameStatistics::ResetStatValue(const std::string& statID)
{
    if (std::shared_ptr<GameStat> stat = GetGameStat(statID))
    {
        stat->SetCount(0);
    }
    HandOver();
}

void GameStatistics::SetGameStat(const std::string& statID, int32_t value)
{
    if (std::shared_ptr<GameStat> stat = GetGameStat(statID))
    {
        stat->SetCount(value);
        HandOver();
    }
}

int32_t GameStatistics::GetStatValue(const std::string& statID) const
{
    std::shared_ptr<GameStat> stat = GetGameStat(statID);
    // A result of 0 can also mean an undefined id; GetGameStat tells the two apart.
    return stat ? stat->Count() : 0;
}

std::shared_ptr<GameStat> GameStatistics::GetGameStat(const std::string& statID) const
{
    const std::shared_ptr<GameStat>* stat = statsDict->Find(statID);
    return stat ? *stat : nullptr;
}
