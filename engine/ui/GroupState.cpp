/*
 * Folds the enabled groups from the object up to the root into one result; with no group found,
 * the defaults of full alpha and both flags true remain.
 */
#include "engine/ui/GroupState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui
{

GroupState GroupState::Of(const GameObject& object)
{
    GroupState s;
    for (const GameObject* go = &object; go; go = go->GetParent())
    {
        auto* group = go->GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled())
        {
            continue;
        }
        s.alpha *= group->GetAlpha();
        s.interactable = s.interactable && group->interactable;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        // Tested after folding, so this group's own values count.
        if (group->ignoreParentGroups)
        {
            break;
        }
    }
    return s;
}

} // namespace engine::ui
