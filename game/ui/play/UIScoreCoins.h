// The score screen ("UI_ScoreCoins") after a level: the coins panel's title and amount with its
// icon burst into the balance, a "new best" mark with a cheer when the score is a new best, and the
// buttons that load the next level or replay this one through the game manager. One press per
// opening: a second tap while the level loads does nothing.
#pragma once

#include "game/session/SessionDetails.h"
#include "game/ui/play/UICoinsPanel.h"

class UIScoreCoins : public UICoinsPanel, public IScoreCoinsScreen
{
public:
    /// Seconds from Init to the icon burst.
    static constexpr float kBurstDelaySeconds = 0.75f;

    /// Shown only when the score is a new best (may be absent).
    engine::Ref<engine::GameObject> NewHighScoreFX;

    /// Shows `details` (the coins panel's Init) and marks a new best.
    void Init(const ScoreCoinsDetails& details, bool ShowRV);
    /// The game manager's entry: Init(details, allowRV).
    void StartScreen(const ScoreCoinsDetails& details, bool allowRV) override;
    /// Hides the labels and the new-best mark.
    void ResetToDefaults() override;

    /// The next button: the game manager loads the next level.
    void NextLevel();
    /// The replay button: the game manager reloads the level just played.
    void RestartLevel();
    /// Returns the panel to the pool.
    void CloseMenu();

private:
    /// False once a button has acted since the last Init.
    bool TakePress();

    bool m_pressed = false;
};
