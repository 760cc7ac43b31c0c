// The combined effect of every CanvasGroup above a widget: alpha multiplied down the hierarchy,
// interactable and blocks-raycasts and-ed, stopping at a group that ignores its parents.
// Pure queries; the EventSystem and the widgets read it, nothing writes it.
#pragma once

namespace engine
{
class GameObject;
}

namespace engine::ui
{

struct GroupState
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The state of `object` from its own group (if any) and every enclosing one.
    static GroupState Of(const GameObject& object);
};

} // namespace engine::ui
