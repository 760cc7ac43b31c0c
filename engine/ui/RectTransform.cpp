/*
 * Works out widget rectangles and matrices by walking up the object hierarchy. GetRect asks for
 * the parent's rectangle and places this one in it through RectIn, while CanvasMatrix multiplies
 * the LocalMatrix of each widget on the way up. Rectangles leave out scale and rotation, which
 * exist only in the matrices, so a hit test needs both. Nothing is cached: each call walks the
 * chain again and sees the current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui
{

namespace
{
// Null ends the upward walk: at an object that carries a Canvas itself, at one without a parent,
// or under a parent that has no RectTransform.
const RectTransform* ParentWidget(const RectTransform& rt)
{
    const GameObject* parent = rt.GetGameObject().GetParent();
    if (!parent || rt.GetGameObject().GetComponent<Canvas>())
    {
        return nullptr;
    }
    return parent->GetComponent<RectTransform>();
}

} // namespace

glm::mat3 RectTransform::LocalMatrix(const Rect& rect) const
{
    const Transform& t = GetTransform();
    Vector3 s = t.GetLocalScale();
    float angle = t.GetLocalEulerAngles().z * Mathf::Deg2Rad;
    Vector2 p = rect.min + rect.size * pivot;
    float c = std::cos(angle), sn = std::sin(angle);
    // Column-major: translate(p) * rotate * scale * translate(-p).
    glm::mat3 toPivot(1.0f), back(1.0f), rs(1.0f);
    toPivot[2] = Vector3(-p, 1.0f);
    back[2] = Vector3(p, 1.0f);
    rs[0] = Vector3(c * s.x, sn * s.x, 0.0f);
    rs[1] = Vector3(-sn * s.y, c * s.y, 0.0f);
    return back * rs * toPivot;
}

void RectTransform::StretchToParent()
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Rect RectTransform::ParentRect() const
{
    if (const RectTransform* parent = ParentWidget(*this))
    {
        return parent->GetRect();
    }
    Canvas* canvas = GetCanvas();
    Vector2 size = canvas ? canvas->Size() : Vector2(1080, 1920);
    return {{0, 0}, size};
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& parent) const
{
    // Example on x: parent 0..1000, anchors 0 and 1, sizeDelta -100, pivot 0.5 and no offset give
    // size 900, pivot point 500 and min 50.
    Vector2 a0 = parent.min + parent.size * anchorMin;
    Vector2 a1 = parent.min + parent.size * anchorMax;
    Vector2 size = (a1 - a0) + sizeDelta;
    Vector2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

glm::mat3 RectTransform::CanvasMatrix() const
{
    glm::mat3 m = LocalMatrix(GetRect());
    if (const RectTransform* parent = ParentWidget(*this))
    {
        // The parent's matrix stands on the left, so a point takes this widget's scale and
        // rotation first.
        return parent->CanvasMatrix() * m;
    }
    return m;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

bool RectTransform::ContainsCanvasPoint(const Vector2& p) const
{
    glm::mat3 inv = glm::inverse(CanvasMatrix());
    Vector3 local = inv * Vector3(p, 1.0f);
    return GetRect().Contains(Vector2(local));
}

} // namespace engine::ui
