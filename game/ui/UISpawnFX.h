// A spawn blink: shows its two images, blinks them twice (0.2 s steps of game time, 0.8 s in all)
// and returns its item to the pool. An item switched off mid-blink goes back to the pool as soon
// as it is enabled again.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui
{
class Image;
}

class UISpawnFX : public engine::Component
{
public:
    /// The two blinking images.
    engine::Ref<engine::ui::Image> Bg;
    engine::Ref<engine::ui::Image> Icon;
    /// True while blinking (state).
    bool isAnimRunning = false;

    /// Starts the blink.
    void Initialize();

    void OnEnable() override;

private:
    void Show(bool shown);
    engine::Routine BlinkAndReturn();
};
