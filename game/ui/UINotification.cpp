/*
 * Keeps at most one close wait running per notification: each start stops the earlier one, so a
 * custom time replaces the default 2.5 s instead of running beside it.
 */
#include "game/ui/UINotification.h"

#include "game/ui/UIPoolReturn.h"

using namespace engine;

void UINotification::OnEnable() { CloseNotificationAfterSeconds(defLifeTime); }

void UINotification::OnDisable() { StopRoutine(m_close); }

void UINotification::CloseNotificationAfterSeconds(float seconds)
{
    StopRoutine(m_close);
    if (IsActiveAndEnabled())
    {
        m_close = StartRoutine(CloseAfter(seconds));
    }
}

Routine UINotification::CloseAfter(float seconds)
{
    co_await WaitForSeconds{seconds};
    ReturnOwningPoolItem(GetGameObject());
}
