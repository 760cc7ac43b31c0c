/*
 * Turns achievement progress into the text, bars and badges of a fixed set of rows. Opening the
 * screen, a service's request and the sample content all supply a map of percentages by id, which
 * EntriesFor expands to one Entry per defined achievement and Show(entries) writes into the
 * widgets. The m_closing flag lets CloseMenu return the screen once, and it must be cleared before
 * the same pooled instance can be closed again.
 */
#include "game/ui/social/UIAchievementsMenu.h"

#include "engine/services/GamesService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GPGSIds.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/QAV_AchievementsManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
const Color kEarnedIcon = Color::White();        ///< the star in its own gold
const Color kLockedIcon{1.0f, 1.0f, 1.0f, 0.3f}; ///< faded until earned

/// The defined achievements, in the order they are defined.
std::vector<std::string> DefinedIDs()
{
    // The position of an id here is the position of its row on the screen.
    return {GPGSIds::achievement_score_50, GPGSIds::achievement_score_100, GPGSIds::achievement_score_300,
            GPGSIds::achievement_10_games, GPGSIds::achievement_50_games,  GPGSIds::achievement_200_games};
}

/// The name and the condition of `ach` as a player reads them.
void Describe(const QAV_Achievement& ach, UIAchievementsMenu::Entry& entry)
{
    const bool greater = ach.Criteria() == QAV_Achievement::UnlockCriteria::GT;
    // Widened to 64 bits before the addition, so the extra 1 can't overflow a narrower count. A GT
    // achievement with a count of 49 gives 50 and, for the play count, "Play 50 games or more".
    const int64_t target = int64_t(ach.UnlockCount()) + (greater ? 1 : 0); // "more than 49" reads "50"
    const std::string n = std::to_string(target);
    const char* how = greater ? " or more" : ach.Criteria() == QAV_Achievement::UnlockCriteria::LT ? " or less" : "";
    if (ach.AssociatedStatID() == GameStatistics::HIGHSCORE)
    {
        entry.title = "SCORE " + n;
        entry.description = "Reach a best score of " + n + how;
    }
    else if (ach.AssociatedStatID() == GameStatistics::PLAY_COUNT)
    {
        entry.title = n + " GAMES";
        entry.description = "Play " + n + " games" + how;
    }
    else
    {
        // Sets no title, so the id that EntriesFor stored as the title stays visible for other
        // statistics.
        entry.description = ach.AssociatedStatID() + " " + n + how;
    }
}

// Rounds down so that 99.9 reads "99%" and "100%" appears only together with the earned badge.
// Clamping comes first and keeps the conversion to int in range.
std::string Percent(double percent) { return std::to_string(int(std::floor(std::clamp(percent, 0.0, 100.0)))) + "%"; }
} // namespace

std::vector<UIAchievementsMenu::Entry> UIAchievementsMenu::EntriesFor(const std::map<std::string, double>& progress)
{
    QAV_AchievementsManager* manager = QAV_AchievementsManager::Instance();
    std::vector<Entry> entries;
    for (const std::string& id : DefinedIDs())
    {
        Entry entry;
        entry.id = id;
        entry.title = id;
        // Without a manager, or when it doesn't know the id, the entry still gets its row, with
        // the id as title and an empty description.
        if (std::shared_ptr<QAV_Achievement> ach = manager ? manager->GetAchievement(id) : nullptr)
        {
            Describe(*ach, entry);
        }
        auto it = progress.find(id);
        // Clamped before the earned test: a stored 120 becomes 100 and counts as earned, and a
        // missing id becomes 0.
        entry.percent = it == progress.end() ? 0.0 : std::clamp(it->second, 0.0, 100.0);
        entry.earned = entry.percent >= 100.0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void UIAchievementsMenu::Show(const LocalGamesService& service) { Show(EntriesFor(service.Achievements())); }

void UIAchievementsMenu::Show(const std::vector<Entry>& entries)
{
    int earned = 0;
    // Walks the rows rather than the entries, so that rows left over from a longer list are
    // hidden. Each widget is tested because a Row may be only partly filled.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        Row& row = rows[i];
        const bool used = i < entries.size();
        if (row.root)
        {
            row.root->SetActive(used);
        }
        if (!used)
        {
            continue;
        }
        const Entry& entry = entries[i];
        earned += entry.earned ? 1 : 0;
        if (row.title)
        {
            row.title->text = entry.title;
        }
        if (row.description)
        {
            row.description->text = entry.description;
        }
        if (row.progressFill)
        {
            // The bar wants a fraction, so 60 percent becomes 0.6.
            row.progressFill->SetFillAmount(float(entry.percent / 100.0));
        }
        if (row.percentText)
        {
            row.percentText->text = Percent(entry.percent);
        }
        if (row.earnedObj)
        {
            row.earnedObj->SetActive(entry.earned);
        }
        if (row.icon)
        {
            row.icon->color = entry.earned ? kEarnedIcon : kLockedIcon;
        }
    }
    if (SummaryText)
    {
        SummaryText->text = std::to_string(earned) + " OF " + std::to_string(entries.size()) + " EARNED";
    }
}

void UIAchievementsMenu::Initialize()
{
    m_closing = false;
    // The pointer form of dynamic_cast gives null for another kind of service, and the empty map
    // then puts every achievement at 0.
    if (auto* local = dynamic_cast<LocalGamesService*>(&GamesService::Current()))
    {
        Show(*local);
    }
    else
    {
        Show(EntriesFor({}));
    }
}

void UIAchievementsMenu::ShowSampleContent()
{
    m_closing = false;
    // With the six defined ids the summary reads "2 OF 6 EARNED".
    Show(EntriesFor({{GPGSIds::achievement_score_50, 100.0},
                     {GPGSIds::achievement_10_games, 100.0},
                     {GPGSIds::achievement_score_100, 60.0}}));
}

void UIAchievementsMenu::ResetToDefaults() { m_closing = false; }

void UIAchievementsMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    // Set before the screen is handed back, so a call that arrives during or after the return
    // stops at the test above.
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}
