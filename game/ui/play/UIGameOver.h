// The retry screen ("UI_GameOver") after a lost level: its button shows the text it is given
// ("RETRY") and replays the level through the game manager, once per opening.
#pragma once

#include "engine/core/GameObject.h"
#include "game/session/SessionDetails.h"

namespace engine::ui
{
class Text;
}

class UIGameOver : public engine::Component, public IGameOverScreen
{
public:
    /// The button's label.
    engine::Ref<engine::ui::Text> MsgText;
    /// Whether an advertisement was shown on this screen (none is, on this platform).
    bool adShown = false;

    /// MsgText := details.MsgText; ready for one press.
    void Initialize(const GameOverDetails& details) override;
    /// The button: cancels the screen's tweens and reloads the current level (once).
    void RestartGame();

private:
    bool m_pressed = false;
};
