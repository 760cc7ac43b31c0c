// A continue-or-skip menu (no flow of the game opens it; reachable by its pool name): a ring that
// empties over five seconds, a continue button that plays a rewarded video, and "No thanks" after
// 1.5 s. It ends once: continuing (a watched video raises onContinueGame) or skipping (the skip
// callback runs once, whether the ring ran out or the player tapped).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"

#include <functional>

namespace engine::ui
{
class Image;
}

class UIContinueGameMenu : public engine::Component, public IInitialize
{
public:
    static inline engine::Event<> onContinueGame;
    static constexpr float kCountdownSeconds = 5.0f;
    static constexpr float kNoThanksAfterSeconds = 1.5f;

    engine::Ref<engine::ui::Image> FillerImg;
    engine::Ref<engine::GameObject> NoThanksBtnObj;
    std::function<void()> skipCallback;

    void Init(std::function<void()> negCallback);
    /// Opened by name alone: no skip callback.
    void Initialize() override { Init({}); }
    void OnContinue();
    void OnSkip();

    void OnDisable() override;

private:
    void Close();
    bool m_ended = false;
};
