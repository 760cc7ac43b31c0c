// The control hint ("drag from the crowd to a platform"): shown for its first 3.5 s, then again
// whenever 5 s pass without reported input; an input source may report the start and end of a
// touch (PlayerController_onInputStarted / _onInputEnded), none in this game does.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"

class UIControlHint : public engine::Component
{
public:
    /// Seconds the hint shows when it is enabled.
    static constexpr float kFirstShowSeconds = 3.5f;
    /// Idle seconds after which the hint comes back.
    static constexpr float kIdleSeconds = 5.0f;

    engine::Ref<engine::GameObject> HintObj;
    float idleCounter = 0.0f;
    bool inputting = false;
    bool firstTime = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// A touch started: the hint hides (unless it is in its first showing).
    void PlayerController_onInputStarted();
    /// A touch ended: idle time counts from 0.
    void PlayerController_onInputEnded();

private:
    void ShowHint(bool shown);
    engine::Tween m_firstTimer;
};
