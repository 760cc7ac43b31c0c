/*
 * Raises the finish event for the local player alone; the flag blocks repeats until the component
 * is enabled again.
 */
#include "game/crowd/FinishTrigger.h"

#include "engine/physics/Collider.h"
#include "game/session/GameManager.h"

void FinishTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (m_localPlayerFinished)
    {
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->LocalPlayer && &other.GetGameObject() == gm->LocalPlayer.Get())
    {
        m_localPlayerFinished = true;
        onFinishLineCross.Raise();
    }
}
