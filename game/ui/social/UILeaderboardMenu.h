// The leaderboard screen of the desktop games service ("UI_Leaderboard"): the local player's best
// score on the best-score leaderboard and the date it was set, read from the local service's
// file; an empty board says so. It only shows what the service holds and never posts a score.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/services/LocalGamesService.h"
#include "game/framework/IInitCallBack.h"
#include "game/ui/ISampleContentScreen.h"

#include <optional>
#include <string>

namespace engine::ui
{
class Text;
}

class UILeaderboardMenu : public engine::Component,
                          public IInitialize,
                          public IResetToDefaults,
                          public ISampleContentScreen
{
public:
    /// The best score, and the line under it with the date it was set.
    engine::Ref<engine::ui::Text> BestScoreText;
    engine::Ref<engine::ui::Text> DateText;
    /// Shown when a best is known / when the board is empty.
    engine::Ref<engine::GameObject> ScoreObj;
    engine::Ref<engine::GameObject> EmptyObj;

    /// The date line of a best set at `setAtUtc` (seconds since 1970, UTC), in local time.
    static std::string DateLine(int64_t setAtUtc);

    /// Shows the best of `leaderboardID` in `service`.
    void Show(const engine::LocalGamesService& service, const std::string& leaderboardID);
    /// Shows `best` (nothing: the empty board).
    void Show(const std::optional<engine::LocalGamesService::Best>& best);
    /// Shows the current games service's best score (the empty board when it is not the local one).
    void Initialize() override;
    /// A best of 1250 set on a fixed date.
    void ShowSampleContent() override;
    /// Ready for the next opening.
    void ResetToDefaults() override;
    /// Returns the screen to the pool (once per opening).
    void CloseMenu();

private:
    bool m_closing = false;
};
