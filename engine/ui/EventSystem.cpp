/*
 * Turns the state of the single pointer into events on interface objects, one Process step per
 * frame. A press is hit-tested against the canvases, and the nearest handlers at or above the hit
 * object are remembered as press, click and drag targets. Later frames send hover and drag events
 * from them, and the release ends them. The targets, the hover list and the frame's hit answer
 * live in one shared state that the query functions read too. The frame's pointer input must be
 * read before Process runs; queued text goes out last, to the object selected by then.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine::ui
{

namespace
{
// Targets outlive the frame that found them, so they are held as Ref and tested before use: a
// handler may destroy an object between press and release.
struct State
{
    bool installed = false;
    Ref<GameObject> pressed;     ///< receives the up
    Ref<GameObject> clickTarget; ///< receives the click if the release is over it
    Ref<GameObject> dragTarget;  ///< receives the drag events
    std::vector<Ref<GameObject>> hovered;
    Ref<GameObject> selected;
    Vector2 pressPosition{0, 0};
    Vector2 lastPosition{0, 0};
    bool dragging = false;
    bool touchOnWidget = false;
    bool releaseSeen = false; ///< the consumed touch ended last frame
    bool overWidget = false;
    std::uint64_t overFrame = 0;
    std::string pendingText;
    std::vector<Canvas*> canvases; ///< scratch for hit tests, kept so a touch allocates nothing
};
RunStatic<State> g_state;

bool IsRaycastTarget(const GameObject& go)
{
    if (auto* image = go.GetComponent<Image>(); image && image->IsEnabled() && image->raycastTarget)
    {
        return true;
    }
    auto* text = go.GetComponent<Text>();
    return text && text->IsEnabled() && text->raycastTarget;
}

/// The point, given in the parent's frame, in the widget's own frame (undoing its scale and
/// rotation about its pivot, as RectTransform::CanvasMatrix applies them).
Vector2 IntoWidget(const RectTransform& rt, const Rect& rect, const Vector2& p)
{
    const Transform& t = rt.GetTransform();
    Vector3 s = t.GetLocalScale();
    const Quaternion q = t.GetLocalRotation();
    const bool noRotation = q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
    if (noRotation && s.x == 1.0f && s.y == 1.0f)
    {
        return p;
    }
    float angle = noRotation ? 0.0f : t.GetLocalEulerAngles().z * Mathf::Deg2Rad;
    // Must come before the division by scale at the end, which would otherwise divide by zero.
    if (s.x == 0.0f || s.y == 0.0f)
    {
        return {std::numeric_limits<float>::infinity(), 0.0f}; // scaled to nothing: never hit
    }
    Vector2 pivot = rect.min + rect.size * rt.pivot;
    Vector2 d = p - pivot;
    float c = std::cos(angle), sn = std::sin(angle);
    // Rotates by minus the angle, then divides by scale. With a 90 degree turn and scale 2, an
    // offset of (0, 10) from the pivot becomes (10, 0), then (5, 0).
    Vector2 unrotated{c * d.x + sn * d.y, -sn * d.x + c * d.y};
    return pivot + Vector2(unrotated.x / s.x, unrotated.y / s.y);
}

// Depth first, parents before children, later siblings after earlier ones: the last hit is on
// top. Each widget's rectangle and the pointer are carried down from its parent, so one touch
// costs one visit per widget.
void Collect(const GameObject& go, const Vector2& pointInParent, const Rect& parentRect, const Rect& canvasRect,
             bool blocks, GameObject*& hit, bool isRoot)
{
    if (!go.ActiveInHierarchy())
    {
        return;
    }
    if (!isRoot && go.GetComponent<Canvas>())
    {
        return; // a nested canvas is routed on its own
    }
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->IsEnabled())
    {
        // A false value is inherited by the whole subtree, until a group that ignores its parents
        // starts again from true and applies only its own flag.
        blocks = (group->ignoreParentGroups ? true : blocks) && group->blocksRaycasts;
    }
    auto* rt = go.GetComponent<RectTransform>();
    // Children of an object without a rectangle are laid out in the canvas (RectTransform::ParentRect).
    Rect childParent = canvasRect;
    Vector2 childPoint = pointInParent;
    if (rt)
    {
        Rect rect = rt->RectIn(isRoot ? canvasRect : parentRect);
        Vector2 local = IntoWidget(*rt, rect, pointInParent);
        // A miss does not end the walk: children are still tested, as they may reach outside this
        // rectangle. A later hit overwrites an earlier one.
        if (blocks && IsRaycastTarget(go) && rect.Contains(local))
        {
            hit = const_cast<GameObject*>(&go);
        }
        childParent = rect;
        childPoint = local;
    }
    for (const auto& child : go.GetChildren())
    {
        Collect(*child, rt ? childPoint : pointInParent, childParent, canvasRect, blocks, hit, false);
    }
}

// Counts only active and enabled components, so an object whose handler is disabled is passed over
// and the search goes on to its parent.
template <class I> bool Has(const GameObject& go)
{
    for (const auto& c : go.GetAllComponents())
    {
        if (detail::CachedCast<I>(c.get()) && c->IsActiveAndEnabled())
        {
            return true;
        }
    }
    return false;
}

// Climbs from the hit object to the nearest one that handles I, so a touch on a button's label
// reaches the button. The canvas object itself is still tested before the climb stops.
template <class I> GameObject* FindHandler(GameObject* from)
{
    for (GameObject* go = from; go; go = go->GetParent())
    {
        if (Has<I>(*go))
        {
            return go;
        }
        if (go->GetComponent<Canvas>())
        {
            break;
        }
    }
    return nullptr;
}

template <class I, class F> void Execute(GameObject* go, F&& call)
{
    if (!go)
    {
        return;
    }
    Ref<GameObject> ref(go);
    // The targets are copied out before the first call, because a handler that adds or removes
    // components would change the list being iterated.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->GetAllComponents())
    {
        if (detail::CachedCast<I>(c.get()))
        {
            targets.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& c : targets) // a handler may disable or destroy the others
    {
        if (c && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
        {
            call(*detail::CachedCast<I>(c.Get()));
        }
    }
}

// Compares the old and new chains of hover-aware objects, from the hit up to its canvas. An object
// in both chains gets no event, so moving between two children of a panel does not leave the
// panel. Exits go out before enters, and a null hit gives an empty chain, which exits everything.
void UpdateHover(State& s, GameObject* hit, const PointerEventData& data)
{
    std::vector<Ref<GameObject>> now;
    for (GameObject* go = hit; go; go = go->GetParent())
    {
        if (Has<IPointerEnterHandler>(*go) || Has<IPointerExitHandler>(*go))
        {
            now.emplace_back(go);
        }
        if (go->GetComponent<Canvas>())
        {
            break;
        }
    }
    for (const Ref<GameObject>& old : s.hovered)
    {
        if (old && std::find(now.begin(), now.end(), old) == now.end())
        {
            Execute<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (const Ref<GameObject>& go : now)
    {
        if (std::find(s.hovered.begin(), s.hovered.end(), go) == s.hovered.end())
        {
            Execute<IPointerEnterHandler>(go.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
    s.hovered = std::move(now);
}
} // namespace

void EventSystem::Install(Engine& engine)
{
    State& s = *g_state;
    // Many widgets may ask for installation; a second hook would run Process twice a frame and
    // send events twice.
    if (s.installed)
    {
        return;
    }
    s.installed = true;
    engine.AddHook(FramePhase::Input, [] { Process(); });
}

void EventSystem::EnsureInstalled()
{
    if (Engine::Exists())
    {
        Install(Engine::Current());
    }
}

GameObject* EventSystem::Raycast(const Vector2& screenPosition)
{
    std::vector<Canvas*>& canvases = g_state->canvases;
    Canvas::AllSorted(canvases);
    // Walked from the back, since the last sorted canvas is on top. The first canvas with a hit
    // ends the search, so lower ones are not visited.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        GameObject* hit = nullptr;
        const Rect canvasRect{{0, 0}, (*it)->Size()};
        Collect((*it)->GetGameObject(), (*it)->ScreenToCanvas(screenPosition), canvasRect, canvasRect, true, hit, true);
        if (hit)
        {
            return hit;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverWidget()
{
    State& s = *g_state;
    // At most one hit test per frame: Process stores its own result under the same frame number
    // while the pointer is in use, and repeated queries reuse it.
    if (s.overFrame != Time::FrameCount())
    {
        s.overWidget = Raycast(Input::PointerPosition()) != nullptr;
        s.overFrame = Time::FrameCount();
    }
    return s.overWidget;
}

bool EventSystem::IsTouchConsumed()
{
    State& s = *g_state;
    return s.touchOnWidget;
}

GameObject* EventSystem::Selected() { return g_state->selected.Get(); }
void EventSystem::SetSelected(GameObject* object) { g_state->selected = object; }
void EventSystem::QueueTextInput(std::string text) { g_state->pendingText += text; }

void EventSystem::Process()
{
    State& s = *g_state;
    // Cleared before the press is handled, so a new touch in this frame sets the flag afresh. A
    // release in frame 10 therefore still reads as consumed for the rest of frame 10 and ends with
    // this step in frame 11.
    if (s.releaseSeen)
    {
        s.touchOnWidget = false; // the released touch stays consumed through its last frame only
        s.releaseSeen = false;
    }
    const bool down = Input::GetPointerDown();
    const bool held = Input::GetPointer();
    const bool up = Input::GetPointerUp();
    const Vector2 pos = Input::PointerPosition();
    // With no touch there is no hit test, and so no hovering.
    GameObject* hit = (down || held || up) ? Raycast(pos) : nullptr;
    if (down || held || up)
    {
        s.overWidget = hit != nullptr;
        s.overFrame = Time::FrameCount();
    }

    PointerEventData data;
    data.position = pos;
    data.delta = pos - s.lastPosition;
    data.hit = hit;

    if (down)
    {
        s.touchOnWidget = hit != nullptr;
        s.pressPosition = pos;
        s.dragging = false;
        data.pressPosition = pos;
        // The last position belongs to the previous touch or frame, so the jump to a new press
        // must not count as movement.
        data.delta = {0, 0};
        UpdateHover(s, hit, data);
        GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
        s.clickTarget = FindHandler<IPointerClickHandler>(hit);
        // A widget that handles only clicks still counts as pressed, so it can be selected. If
        // neither handler is found, the selection is cleared. All this is settled before
        // OnPointerDown runs, so a handler that selects something else has the final say.
        s.pressed = pressed ? pressed : s.clickTarget.Get();
        s.dragTarget = FindHandler<IDragHandler>(hit);
        s.selected = s.pressed ? s.pressed : s.clickTarget;
        Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
    data.pressPosition = s.pressPosition;
    if (held && !down)
    {
        UpdateHover(s, hit, data);
        // Distance is measured from the press point, not from the last frame, so slow movement
        // adds up: a press at (100, 100) held to (106, 108) has travelled exactly 10 pixels and
        // begins a drag. That frame sends only OnBeginDrag; OnDrag starts with the next frame that
        // moves.
        if (s.dragTarget && !s.dragging && glm::length(pos - s.pressPosition) >= kDragThresholdPixels)
        {
            s.dragging = true;
            data.dragging = true;
            Execute<IBeginDragHandler>(s.dragTarget.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // When the pressed object is also the drag target, the press and the click target are
            // kept.
            if (s.pressed != s.dragTarget)
            {
                // The drag belongs to another widget (a scroll view): the press is cancelled.
                Execute<IPointerUpHandler>(s.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                s.pressed.Reset();
                s.clickTarget.Reset();
            }
        }
        else if (s.dragging && data.delta != Vector2(0, 0))
        {
            data.dragging = true;
            Execute<IDragHandler>(s.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }
    // Separate from the press branch, so a down and an up reported in one frame both run. The
    // order is up, click, end of drag, then exits; the targets are reset only after the last call
    // that needs them.
    if (up)
    {
        data.dragging = s.dragging;
        Execute<IPointerUpHandler>(s.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Compares handlers rather than hit objects, so pressing a button's label and releasing on
        // its background still clicks.
        if (s.clickTarget && FindHandler<IPointerClickHandler>(hit) == s.clickTarget.Get())
        {
            Execute<IPointerClickHandler>(s.clickTarget.Get(),
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (s.dragging)
        {
            Execute<IEndDragHandler>(s.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
        UpdateHover(s, nullptr, data);
        s.pressed.Reset();
        s.clickTarget.Reset();
        s.dragTarget.Reset();
        s.dragging = false;
        if (s.touchOnWidget)
        {
            s.releaseSeen = true;
        }
    }
    if (!s.pendingText.empty())
    {
        // Taken out of the queue before delivery, so text queued by a handler waits for the next
        // frame. With nothing selected, the text is dropped.
        std::string text = std::move(s.pendingText);
        s.pendingText.clear();
        Execute<ITextInputHandler>(s.selected.Get(), [&](ITextInputHandler& h) { h.OnTextInput(text); });
    }
    s.lastPosition = pos;
}

} // namespace engine::ui
