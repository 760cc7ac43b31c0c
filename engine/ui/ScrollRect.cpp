/*
 * Dragging and gliding share one path, MoveBy, which clamps a move and shifts the content's
 * anchoredPosition. OnDrag moves the content at once and sums the applied moves in m_dragMove;
 * LateUpdate turns that sum into a smoothed m_velocity while the drag lasts, then spends the
 * velocity after the release. SetNormalizedPosition places the content directly and clears the
 * velocity.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
/// Normalised position on one axis and the hidden length (content beyond the view).
float Normalised(float viewMin, float contentMin, float hidden)
{
    // Content that fits the view has no hidden length and answers 0, which also avoids dividing by
    // zero. Example: view min 0, content min -300 and hidden 1200 give 0.25.
    return hidden > 0.0f ? std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void ScrollRect::Awake() { EventSystem::EnsureInstalled(); }

RectTransform* ScrollRect::View() const
{
    return viewport ? viewport.Get() : GetGameObject().GetComponent<RectTransform>();
}

float ScrollRect::CanvasScale() const
{
    RectTransform* v = View();
    Canvas* c = v ? v->GetCanvas() : nullptr;
    return c ? c->ScaleFactor() : 1.0f;
}

Vector2 ScrollRect::GetNormalizedPosition() const
{
    RectTransform* v = View();
    if (!content || !v)
    {
        return {0, 0};
    }
    // Both rectangles are in the canvas's unscaled frame.
    Rect view = v->GetRect();
    Rect c = content->GetRect();
    Vector2 hidden = c.size - view.size;
    return {Normalised(view.min.x, c.min.x, hidden.x), Normalised(view.min.y, c.min.y, hidden.y)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position)
{
    RectTransform* v = View();
    if (!content || !v)
    {
        return;
    }
    Rect view = v->GetRect();
    Rect c = content->GetRect();
    Vector2 hidden = glm::max(c.size - view.size, Vector2(0, 0));
    Vector2 n = glm::clamp(position, Vector2(0, 0), Vector2(1, 1));
    // Horizontal: 0 shows the left edge; vertical: 1 shows the top edge.
    Vector2 wantedMin = view.min - n * hidden;
    // With nothing hidden, wantedMin.y would be the view's bottom. Example: a view of 0..800 and
    // content 500 high give a min of 300, so the tops meet.
    if (hidden.y <= 0.0f)
    {
        wantedMin.y = view.Max().y - c.size.y; // smaller than the view: pinned to the top
    }
    // The rectangle's min moves one for one with anchoredPosition, so adding the difference lands
    // it exactly on wantedMin whatever the anchors and pivot.
    content->anchoredPosition += wantedMin - c.min;
    m_velocity = {0, 0};
    onValueChanged.Raise(GetNormalizedPosition());
}

Vector2 ScrollRect::MoveBy(Vector2 delta)
{
    RectTransform* v = View();
    if (!content || !v)
    {
        return {0, 0};
    }
    if (!horizontal)
    {
        delta.x = 0;
    }
    if (!vertical)
    {
        delta.y = 0;
    }
    Rect view = v->GetRect();
    Rect c = content->GetRect();
    Vector2 hidden = glm::max(c.size - view.size, Vector2(0, 0));
    // Example: a view 800 high with min 0 and content 2000 high let content.min.y run from -1200
    // (top shown) to 0 (bottom shown).
    Vector2 minPos = view.min - hidden; // content.min range that keeps the view covered
    Vector2 maxPos = view.min;
    if (c.size.y <= view.size.y)
    {
        minPos.y = maxPos.y = view.Max().y - c.size.y;
    }
    if (c.size.x <= view.size.x)
    {
        minPos.x = maxPos.x = view.min.x;
    }
    // The clamp also runs on a locked axis, where delta is 0, so content out of range is brought
    // back there too.
    Vector2 target = glm::clamp(c.min + delta, minPos, maxPos);
    Vector2 applied = target - c.min;
    if (applied != Vector2(0, 0))
    {
        content->anchoredPosition += applied;
        onValueChanged.Raise(GetNormalizedPosition());
    }
    return applied;
}

void ScrollRect::OnBeginDrag(const PointerEventData&)
{
    m_dragging = true;
    m_velocity = {0, 0};
    // Drops a move left by an earlier drag that ended before LateUpdate used it.
    m_dragMove = {0, 0};
}

// Dividing by the canvas scale turns the pointer's move into canvas units. The applied move is
// summed, not the requested one, so pulling against an edge builds up no speed.
void ScrollRect::OnDrag(const PointerEventData& data) { m_dragMove += MoveBy(data.delta / CanvasScale()); }

void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate()
{
    const float dt = Time::UnscaledDeltaTime();
    // A zero step would divide by zero below.
    if (dt <= 0.0f)
    {
        return;
    }
    if (m_dragging)
    {
        // Smoothed speed of the finger, so a release keeps the motion it had.
        Vector2 now = m_dragMove / dt;
        // The blend goes a tenth of a second's share towards the new speed: dt 0.02 moves it 20%
        // of the way, and from 0.1 up the speed is replaced outright.
        m_velocity = m_velocity + (now - m_velocity) * std::min(1.0f, dt * 10.0f);
        // Emptied each frame, so a finger held still feeds in zero and the speed dies down before
        // the release.
        m_dragMove = {0, 0};
        return;
    }
    if (!inertia || m_velocity == Vector2(0, 0))
    {
        return;
    }
    // The power makes the slowdown independent of frame rate: two steps of 0.5 s multiply to the
    // same factor as one step of 1 s.
    m_velocity *= std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, so a speed below one canvas unit per second is cut off to
    // end the glide.
    if (glm::length(m_velocity) < 1.0f)
    {
        m_velocity = {0, 0};
        return;
    }
    Vector2 wanted = m_velocity * dt;
    Vector2 applied = MoveBy(wanted);
    // Hitting an edge stops that axis.
    if (std::abs(applied.x - wanted.x) > 1e-4f)
    {
        m_velocity.x = 0;
    }
    if (std::abs(applied.y - wanted.y) > 1e-4f)
    {
        m_velocity.y = 0;
    }
}

} // namespace engine::ui
