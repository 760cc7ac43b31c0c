/*
 * Polls the pointer each frame to show, place or hide an icon. Press is handled before placement
 * and release comes last, so the icon appears already in place, and a press and release in the
 * same frame leaves it hidden.
 */
#include "game/ui/UIPointerFollower.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void UIPointerFollower::OnEnable()
{
    if (PointerIcon)
    {
        PointerIcon->SetEnabled(false);
    }
}

void UIPointerFollower::Update()
{
    if (!PointerIcon)
    {
        return;
    }
    if (Input::GetPointerDown())
    {
        PointerIcon->SetEnabled(true);
    }
    if (Input::GetPointer() || Input::GetPointerDown())
    {
        auto* rt = PointerIcon->GetGameObject().GetComponent<ui::RectTransform>();
        ui::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
        if (rt && canvas)
        {
            // Placed from the canvas's bottom-left corner, at the pointer.
            Vector2 parentMin = rt->ParentRect().min;
            // With both anchors at the parent's bottom-left corner, the position counts from
            // there, hence the subtraction: canvas point (300, 200) with parent minimum (50, 20)
            // gives (250, 180).
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->anchoredPosition = canvas->ScreenToCanvas(Input::PointerPosition()) - parentMin;
        }
    }
    if (Input::GetPointerUp())
    {
        PointerIcon->SetEnabled(false);
    }
}
