// A resume countdown (no flow of the game opens it; reachable by its pool name): a resume button,
// then "3", "2", "1" a second apart in real time, then the game's time scale rises from 0 to 1 over
// 1.5 s; at its end the game manager's resuming flag is cleared and the panel returns to the pool.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

namespace engine::ui
{
class Text;
}

class UIResumeGame : public engine::Component, public IInitialize
{
public:
    static constexpr float kStepSeconds = 1.0f;
    static constexpr float kSpeedUpSeconds = 1.5f;

    engine::Ref<engine::GameObject> CountDownObj;
    engine::Ref<engine::ui::Text> CountdownText;
    engine::Ref<engine::GameObject> ResumeButtonObj;

    void Initialize() override;
    /// The button: starts the countdown (once per opening).
    void ResumeGame();

    void OnDisable() override;

private:
    bool m_started = false;
};
