// A level-complete panel (no flow of the game opens it; reachable by its pool name): the level's
// name, the level bar, and after 1 s a continue button and after 2 s a replay button. One press per
// opening loads the next level or replays this one.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/session/SessionDetails.h"

namespace engine::ui
{
class Text;
}

class UILevelsBar;

class UILevelComplete : public engine::Component, public IInitialize
{
public:
    static constexpr float kContinueAfterSeconds = 1.0f;
    static constexpr float kReplayAfterSeconds = 2.0f;

    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<UILevelsBar> m_UILevelBar;
    engine::Ref<engine::GameObject> m_TapToContinueButton;
    engine::Ref<engine::GameObject> m_PlayAgainButton;
    LevelFinishDetails details;

    void Init(const LevelFinishDetails& finish);
    /// Opened by name alone: the level being played, passed.
    void Initialize() override;
    void ReplayLevel();
    void LoadNextLevel();
    void CloseMenu();

    void OnDisable() override;

private:
    bool TakePress();
    bool m_pressed = false;
};
