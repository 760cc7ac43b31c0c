// The icon of the ball in use: it listens to the ball shop's selections while enabled and changes
// nothing when one comes (the shop's choice is not shown anywhere else).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

class UICurrentBallIcon : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override { m_selected.Reset(); }

private:
    void UIBallSelector_onBallSelected(const std::string& id);
    engine::Connection m_selected;
};
