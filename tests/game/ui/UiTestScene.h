// Small scene builders shared by the interface tests: a canvas, widgets created inactive so their
// settings are in place before they wake up, and stepping by seconds of the fixed frame time.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <functional>

namespace ui_test
{

/// A root canvas object.
inline engine::GameObject* MakeCanvas(int sortingOrder = 0)
{
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

/// A widget under `parent`, created inactive; `configure` adds and sets components, then it wakes.
inline engine::GameObject* MakeWidget(engine::GameObject* parent,
                                      const std::function<void(engine::GameObject&)>& configure,
                                      const char* name = "Widget")
{
    auto* go = engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    go->SetActive(false);
    go->AddComponent<engine::ui::RectTransform>();
    if (configure)
    {
        configure(*go);
    }
    go->SetActive(true);
    return go;
}

/// Frames in `seconds` at the headless frame time.
inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

} // namespace ui_test
