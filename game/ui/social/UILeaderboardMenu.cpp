/*
 * Shows one best score with its date, or a notice when there is none. The service overload of
 * Show, Initialize and the sample content all end in Show(best), where an empty optional selects
 * the notice. CloseMenu works once until m_closing is cleared again.
 */
#include "game/ui/social/UILeaderboardMenu.h"

#include "engine/services/GamesService.h"
#include "engine/ui/Text.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/GPGSIds.h"

#include <ctime>

using namespace engine;

namespace
{
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int64_t kSampleScore = 1250;
// This is noon UTC, so the local date stays 25 December from 12 hours behind UTC to just under 12
// hours ahead.
constexpr int64_t kSampleDate = 1798200000; ///< 2026-12-25, the sample's date

// Inside the class the member functions named Show hide this one, so calls there need the leading
// `::`.
void Show(const Ref<GameObject>& go, bool shown)
{
    if (go)
    {
        go->SetActive(shown);
    }
}
} // namespace

std::string UILeaderboardMenu::DateLine(int64_t setAtUtc)
{
    // Zero stands for an unknown date and is never shown as 1 January 1970.
    if (setAtUtc == 0)
    {
        return "DATE NOT RECORDED";
    }
    const std::time_t t = std::time_t(setAtUtc);
    std::tm tm{};
    // localtime_r gives null when the year doesn't fit, and `tm` must not be read then.
    if (::localtime_r(&t, &tm) == nullptr)
    {
        return "DATE NOT RECORDED";
    }
    // tm_mon counts from 0 and so indexes kMonths directly, while tm_year counts from 1900: 126
    // gives 2026.
    return "SET ON " + std::to_string(tm.tm_mday) + " " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_year + 1900);
}

void UILeaderboardMenu::Show(const LocalGamesService& service, const std::string& leaderboardID)
{
    Show(service.LeaderboardBest(leaderboardID));
}

void UILeaderboardMenu::Show(const std::optional<LocalGamesService::Best>& best)
{
    ::Show(ScoreObj, best.has_value());
    ::Show(EmptyObj, !best.has_value());
    if (BestScoreText)
    {
        BestScoreText->text = best ? std::to_string(best->score) : "";
    }
    if (DateText)
    {
        DateText->text = best ? DateLine(best->setAtUtc) : "";
    }
}

void UILeaderboardMenu::Initialize()
{
    m_closing = false;
    if (auto* local = dynamic_cast<LocalGamesService*>(&GamesService::Current()))
    {
        Show(*local, GPGSIds::leaderboard_highscore);
    }
    else
    {
        Show(std::nullopt);
    }
}

void UILeaderboardMenu::ShowSampleContent()
{
    m_closing = false;
    Show(LocalGamesService::Best{kSampleScore, kSampleDate});
}

void UILeaderboardMenu::ResetToDefaults() { m_closing = false; }

void UILeaderboardMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}
