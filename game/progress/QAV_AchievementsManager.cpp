/*
 * Keeps the achievements in two maps that share the same objects, one by statistic id and one by
 * achievement id. Init connects to the statistics event and fills the maps; after that a statistic
 * change looks up its followers and hands the unreported ones to ReportIfMet. A successful report
 * sets the preference that stops further reports from this path. RefreshAchievements instead walks
 * the whole map with the current counts from GameStatistics.
 */
#include "game/progress/QAV_AchievementsManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/GamesService.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/GPGSIds.h"
#include "game/progress/GameStatistics.h"

void QAV_AchievementsManager::Init(std::function<void()> callBack)
{
    m_statUpdates = engine::Connection(GameStatistics::gameStatUpdated,
                                       [this](const std::string& statID, GameStat& stat, int32_t amountAdded)
                                       { HandlegameStatUpdated(statID, stat, amountAdded); });
    DefineAchievements();
    // Comes last, so that whatever `callBack` resumes finds the subscription and the definitions
    // in place.
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void QAV_AchievementsManager::DefineAchievements()
{
    // CreateAchievement appends to the lists, so without clearing, a second Init would enter each
    // achievement twice.
    achievementsDictionary.Clear();
    achievementDetailsDict.Clear();
    // The comparison is strictly greater, so each threshold is one below the goal: with 49, a high
    // score of 49 does not qualify and 50 does.
    CreateAchievement(GPGSIds::achievement_score_50, GameStatistics::HIGHSCORE, 49);
    CreateAchievement(GPGSIds::achievement_score_100, GameStatistics::HIGHSCORE, 99);
    CreateAchievement(GPGSIds::achievement_score_300, GameStatistics::HIGHSCORE, 299);
    CreateAchievement(GPGSIds::achievement_10_games, GameStatistics::PLAY_COUNT, 9);
    CreateAchievement(GPGSIds::achievement_50_games, GameStatistics::PLAY_COUNT, 49);
    CreateAchievement(GPGSIds::achievement_200_games, GameStatistics::PLAY_COUNT, 199);
}

void QAV_AchievementsManager::CreateAchievement(const std::string& id, const std::string& statID, int32_t count)
{
    // One object goes into both maps, so a flag changed through one is seen through the other.
    auto ach = std::make_shared<QAV_Achievement>(id, false, statID, count, QAV_Achievement::UnlockCriteria::GT,
                                                 QAV_Achievement::AchievementType::Normal);
    if (auto* list = achievementsDictionary.Find(statID))
    {
        list->push_back(ach);
    }
    else
    {
        achievementsDictionary.Set(statID, {ach});
    }
    achievementDetailsDict.Set(id, ach);
}

void QAV_AchievementsManager::ReportIfMet(const QAV_Achievement& ach, int32_t count)
{
    engine::GamesService& service = engine::GamesService::Current();
    // When the player is signed out nothing is remembered, so a later statistic change or refresh
    // can still report it.
    if (!ach.ConditionHolds(count) || !service.IsAuthenticated())
    {
        return;
    }
    // The callback holds its own copy of the id and so does not depend on `ach` still existing
    // when the service answers.
    std::string id = ach.ID();
    service.ReportProgress(id, 100.0,
                           [id](bool success)
                           {
                               if (success)
                               {
                                   // Set on success only; after a failed report the next change of
                                   // the statistic tries again.
                                   engine::PlayerPrefs::SetInt(id, 1);
                               }
                           });
}

void QAV_AchievementsManager::HandlegameStatUpdated(const std::string& statID, const GameStat& stat, int32_t)
{
    const auto* list = achievementsDictionary.Find(statID);
    if (!list)
    {
        return;
    }
    // Loops over a copy of the list, so a change to the map during a report cannot invalidate the
    // iteration.
    for (const std::shared_ptr<QAV_Achievement>& ach : std::vector(*list))
    {
        if (engine::PlayerPrefs::GetInt(ach->ID()) == 1)
        {
            continue; // reported before
        }
        // ReportIfMet sends a full 100.0, which would complete a step-by-step achievement at once.
        if (ach->AchieveType() == QAV_Achievement::AchievementType::Incremental)
        {
            continue;
        }
        ReportIfMet(*ach, stat.Count());
    }
}

void QAV_AchievementsManager::RefreshAchievements()
{
    GameStatistics* statistics = GameStatistics::Instance();
    for (const auto& [statID, list] : achievementsDictionary)
    {
        for (const std::shared_ptr<QAV_Achievement>& ach : list)
        {
            if (ach->AssociatedStatID().empty())
            {
                continue;
            }
            // Without a GameStatistics instance every lookup gives null, and each achievement ends
            // in the warning below.
            std::shared_ptr<GameStat> stat = statistics ? statistics->GetGameStat(ach->AssociatedStatID()) : nullptr;
            if (!stat)
            {
                engine::Log::Warning("Achievement " + ach->ID() + " follows " + ach->AssociatedStatID() +
                                     ", which is not a defined statistic; skipped");
                continue;
            }
            ReportIfMet(*ach, stat->Count());
        }
    }
}

void QAV_AchievementsManager::ResetAllAchievementsLocal()
{
    for (const auto& [id, ach] : achievementDetailsDict)
    {
        // HandlegameStatUpdated tests the preference, not this flag, so achievements reported
        // before stay skipped there.
        ach->SetAchievementStatus(false);
    }
}

std::vector<std::shared_ptr<QAV_Achievement>>
QAV_AchievementsManager::GetAchievementsOf(const std::string& statID) const
{
    const auto* list = achievementsDictionary.Find(statID);
    return list ? *list : std::vector<std::shared_ptr<QAV_Achievement>>{};
}

std::shared_ptr<QAV_Achievement> QAV_AchievementsManager::GetAchievement(const std::string& id) const
{
    const auto* ach = achievementDetailsDict.Find(id);
    return ach ? *ach : nullptr;
}
