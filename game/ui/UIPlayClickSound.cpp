/*
 * Answers a pointer press with a click sound; Awake first makes sure an event system is installed.
 */
#include "game/ui/UIPlayClickSound.h"

#include "engine/ui/EventSystem.h"
#include "game/audio/AudioManager.h"

void UIPlayClickSound::Awake() { engine::ui::EventSystem::EnsureInstalled(); }

void UIPlayClickSound::OnPointerDown(const engine::ui::PointerEventData&)
{
    AudioManager::Instance()->PlayAudioClip("UIClick", 1.0f);
}
