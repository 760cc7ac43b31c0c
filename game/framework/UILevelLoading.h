// The loading screen: a full-screen group whose opacity fades in (0.1 s) before a scene load and
// out (0.3 s) once the new scene is in place.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

class UILevelLoading : public engine::Component
{
public:
    /// The fade group of the screen (opacity 0 to 1).
    engine::Ref<engine::ui::CanvasGroup> cg;

    /// Opacity 0, activate, fade to 1 over 0.1 s, then run `callBack`.
    void ShowLoading(std::function<void()> callBack);
    /// Cancel the screen's tweens, fade to 0 over 0.3 s, then deactivate.
    void HideLoading();
};
