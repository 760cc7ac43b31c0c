// Plays the "UIClick" sound when the pointer goes down on its widget. Nothing else.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

class UIPlayClickSound : public engine::Component, public engine::ui::IPointerDownHandler
{
public:
    void Awake() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
};
