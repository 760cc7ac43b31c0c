// The tutorial screen ("UI_Tutorial"): plays the tutorial clip in its picture once the clip is
// prepared (checked at the end of every frame until it is), and closes on its button. No flow of
// the game opens it (the debug menu can). Static event onTutorialStatus is declared, never raised.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/ui/shell/TutorialClip.h"

#include <memory>

namespace engine::ui
{
class RawImage;
}

class UITutorial : public engine::Component
{
public:
    /// Declared for tutorial listeners; nothing raises it.
    static inline engine::Event<bool> onTutorialStatus;

    /// Shows the clip's frames.
    engine::Ref<engine::ui::RawImage> rawImg;
    /// The clip to play (a built-in one when left empty).
    std::shared_ptr<TutorialClip> videoPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// The close button: returns the screen to the pool (once).
    void CloseMenu();

private:
    engine::Routine VideoRoutine();
    bool m_closing = false;
};
