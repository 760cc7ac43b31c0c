/*
 * Runs the sign-in and everything that hangs on it. Both view requests go through SignInThenShow,
 * whose callback refreshes the achievements, posts the best score and only then opens the view
 * asked for. PostHighscore can also be called alone, so it checks the sign-in state itself.
 */
#include "game/services/SocialPlatformManager.h"

#include "engine/core/Log.h"
#include "engine/services/GamesService.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/GPGSIds.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/QAV_AchievementsManager.h"

using namespace engine;

SocialPlatformManager::SocialPlatformManager()
    : hs_lb_id_android(GPGSIds::leaderboard_highscore), hs_lb_is_ios(GPGSIds::leaderboard_highscore)
{
}

void SocialPlatformManager::Init(std::function<void()> callBack)
{
    CompleteInit(GetGameObject(), callBack, InitOrder::UnregisterThenCallback);
}

void SocialPlatformManager::ShowLeaderboard() { SignInThenShow(View::Leaderboard); }

void SocialPlatformManager::ShowAchievements() { SignInThenShow(View::Achievements); }

void SocialPlatformManager::SignInThenShow(View view)
{
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // before use rather than capturing this.
    Ref<SocialPlatformManager> self(this);
    GamesService::Current().Authenticate(
        [self, view](bool success)
        {
            if (!success || !self)
            {
                return; // refused or cancelled: no refresh, no post, no view
            }
            if (QAV_AchievementsManager* achievements = QAV_AchievementsManager::Instance())
            {
                achievements->RefreshAchievements();
            }
            const GameDataManager* data = GameDataManager::Instance();
            // Without a data manager the score posted is 0. Posting comes before the view opens,
            // so the report is already on its way by then.
            self->PostHighscore(data != nullptr ? data->GetHighscore() : 0);
            GamesService& service = GamesService::Current();
            if (view == View::Leaderboard)
            {
                service.ShowLeaderboardUI();
            }
            else
            {
                service.ShowAchievementsUI();
            }
        });
}

void SocialPlatformManager::PostHighscore(int64_t score)
{
    GamesService& service = GamesService::Current();
    // Does not start a sign-in: a score offered while signed out is dropped, not queued.
    if (!service.IsAuthenticated())
    {
        return;
    }
    service.ReportScore(score, hs_lb_id_android, [](bool) {});
}

void SocialPlatformManager::ProcessAuthentication(bool success)
{
    Log::Info(success ? "Authenticated" : "Failed to authenticate");
}

void SocialPlatformManager::ProcessLoadedAchievements(const std::vector<std::string>& achievements)
{
    if (achievements.empty())
    {
        Log::Info("No achs found");
    }
}
