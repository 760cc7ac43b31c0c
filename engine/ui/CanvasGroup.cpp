/*
 * Combines a group's own settings with those of the enabled groups above it by walking up the
 * parent chain on each call, so nothing is cached and a change shows at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui
{

float CanvasGroup::EffectiveAlpha() const
{
    float alpha = m_alpha;
    if (ignoreParentGroups)
    {
        return alpha;
    }
    for (GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
    {
        if (auto* group = p->GetComponent<CanvasGroup>(); group && group->IsEnabled())
        {
            // Multiplied in before the stop test, so a group that ignores its parents still
            // counts: 0.5 under 0.5 gives 0.25, whatever lies higher.
            alpha *= group->m_alpha;
            if (group->ignoreParentGroups)
            {
                break;
            }
        }
    }
    return alpha;
}

bool CanvasGroup::EffectiveInteractable() const
{
    if (!interactable)
    {
        return false;
    }
    if (ignoreParentGroups)
    {
        return true;
    }
    for (GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
    {
        if (auto* group = p->GetComponent<CanvasGroup>(); group && group->IsEnabled())
        {
            if (!group->interactable)
            {
                return false;
            }
            if (group->ignoreParentGroups)
            {
                break;
            }
        }
    }
    return true;
}

} // namespace engine::ui
