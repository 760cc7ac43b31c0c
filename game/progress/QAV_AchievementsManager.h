// Turns statistics into achievements on the games service: follows every statistic change and,
// when an achievement's condition holds and the player is signed in, reports it complete once
// (remembered in the preference store under the achievement's id). It never changes a statistic.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/progress/QAV_Achievement.h"
#include "game/progress/records/StringMap.h"

#include <memory>
#include <string>
#include <vector>

class GameStat;

/// The achievements and their reporting.
class QAV_AchievementsManager : public QAV_Singleton<QAV_AchievementsManager>, public IInitCallBack
{
public:
    /// Subscribes to statistic changes, defines the achievements, unregisters, then calls back.
    void Init(std::function<void()> callBack) override;
    /// Reports every achievement whose condition holds now (signed in only), whatever was reported
    /// before.
    void RefreshAchievements();
    /// Clears every local flag; touches neither the preference store nor the games service.
    void ResetAllAchievementsLocal();

    /// The achievements following `statID`, in definition order (empty when none).
    std::vector<std::shared_ptr<QAV_Achievement>> GetAchievementsOf(const std::string& statID) const;
    /// The achievement with games-service id `id`, or null.
    std::shared_ptr<QAV_Achievement> GetAchievement(const std::string& id) const;

private:
    void DefineAchievements();
    void CreateAchievement(const std::string& id, const std::string& statID, int32_t count);
    void HandlegameStatUpdated(const std::string& statID, const GameStat& stat, int32_t amountAdded);
    /// Reports `ach` complete when its condition holds for `count` and the player is signed in.
    static void ReportIfMet(const QAV_Achievement& ach, int32_t count);

    StringMap<std::vector<std::shared_ptr<QAV_Achievement>>> achievementsDictionary;
    StringMap<std::shared_ptr<QAV_Achievement>> achievementDetailsDict;
    engine::Connection m_statUpdates;
};
