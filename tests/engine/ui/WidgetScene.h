// Shared builders for the touch-routing tests: a canvas at scale 1 (1080×1920 screen), widgets
// with an Image at a given rectangle, taps and drags queued at screen pixels.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

#include <functional>

namespace widget_test
{

inline engine::GameObject* MakeCanvas(int sortingOrder = 0)
{
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

/// A widget with an Image, centred at `center` (canvas units from the parent's centre), of `size`.
inline engine::GameObject* MakeBox(engine::GameObject* parent, engine::Vector2 center, engine::Vector2 size,
                                   const std::function<void(engine::GameObject&)>& configure = {},
                                   const char* name = "Box")
{
    auto* go = engine::GameObject::Create(name, &parent->GetTransform());
    go->SetActive(false);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    go->AddComponent<engine::ui::Image>();
    if (configure)
    {
        configure(*go);
    }
    go->SetActive(true);
    return go;
}

/// Screen pixel of a canvas point given from the canvas centre (the canvas is 1080×1920 at scale 1).
inline engine::Vector2 Screen(engine::Vector2 fromCenter) { return fromCenter + engine::Vector2(540, 960); }

inline void Tap(testing_support::EngineHarness& game, engine::Vector2 fromCenter)
{
    engine::Input::QueuePointerDown(Screen(fromCenter));
    game.Step();
    engine::Input::QueuePointerUp(Screen(fromCenter));
    game.Step();
}

/// Presses at `from`, moves to `to` over `frames` frames, releases there.
inline void Drag(testing_support::EngineHarness& game, engine::Vector2 from, engine::Vector2 to, int frames)
{
    engine::Input::QueuePointerDown(Screen(from));
    game.Step();
    for (int i = 1; i <= frames; ++i)
    {
        engine::Input::QueuePointerMove(Screen(from + (to - from) * (static_cast<float>(i) / frames)));
        game.Step();
    }
    engine::Input::QueuePointerUp(Screen(to));
    game.Step();
}

} // namespace widget_test
