// Keeps the named integer counters of the player's history (best score, play count, play time,
// words collected, ...): defines them at start-up, copies the saved counts in, changes them through
// the logging operations and raises every change. The counters live in the save data's statistics
// map (handed to GameDataManager after each change); this manager never writes the file itself.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/progress/records/SaveData.h"

#include <cstdint>
#include <memory>
#include <string>

/// Raised with the stat id, its record and the amount logged.
using GameStatisticEvent = engine::Event<const std::string&, GameStat&, int32_t>;

/// The statistics and their logging rules.
class GameStatistics : public QAV_Singleton<GameStatistics>, public IInitCallBack
{
public:
    static constexpr const char* HIGHSCORE = "STAT_HIGHSCORE";
    static constexpr const char* PLAY_COUNT = "STAT_PLAY_COUNT";
    static constexpr const char* PLAY_TIME = "STAT_PLAY_TIME";
    static constexpr const char* WORDS_COLLECTED = "STAT_WORDS_COLLECTED";
    static constexpr const char* PLAYER_LEVEL = "STAT_PLAYER_LEVEL";
    static constexpr const char* PERFECT_SLIDER_STOPS = "STAT_PERFECT_SLIDER_STOPS";
    static constexpr const char* LAST_PERFECT = "STAT_LAST_PERFECT";
    /// Names no defined statistic: operations on it change nothing.
    static constexpr const char* GEMS_COLLECTED = "STAT_DIAMONDS_COLLECTED";

    /// Raised after a change by the four logging operations.
    static inline GameStatisticEvent gameStatUpdated;

    /// Defines the statistics, loads the saved counts, unregisters, then calls back.
    void Init(std::function<void()> callBack) override;
    /// Adds `amountIncrease` and raises the event.
    void LogIncreasingStat(const std::string& statID, int32_t amountIncrease);
    /// Keeps the larger of the stored value and `amount`; raises the event either way.
    void LogMaxStat(const std::string& statID, int32_t amount);
    /// Keeps the smaller value; raises the event only when it changed.
    void LogMinStat(const std::string& statID, int32_t amount);
    /// Sets the value and raises the event.
    void LogGenericStat(const std::string& statID, int32_t amount);
    /// Sets the value to 0 without an event.
    void ResetStatValue(const std::string& statID);
    /// Sets the value without an event.
    void SetGameStat(const std::string& statID, int32_t value);
    /// The value; 0 for an undefined id.
    int32_t GetStatValue(const std::string& statID) const;
    /// The record; null for an undefined id.
    std::shared_ptr<GameStat> GetGameStat(const std::string& statID) const;
    /// Copies the saved counts of the defined statistics from GameDataManager, then hands the map back.
    void LoadStats();

    void Awake() override;
    /// Subscribes to progress reloads and level loads (play time).
    void OnEnable() override;
    void OnDisable() override;

private:
    void DefineStatistics();
    void Increase(const std::string& statID, int32_t amount);
    /// Hands statsDict to GameDataManager as its statistics map.
    void HandOver();

    std::shared_ptr<GameStatMap> statsDict = std::make_shared<GameStatMap>();
    bool m_defined = false;           ///< Init has defined the statistics
    double m_sceneLoadedAt = 0;       ///< game time when the current scene finished loading
    engine::Connection m_reload;      ///< gameSaveUpdated
    engine::Connection m_beforeLoad;  ///< LevelLoader::beforeLevelLoad
    engine::Connection m_sceneLoaded; ///< the scene-loaded notification, for the play-time stamp
};
