// The ball shop's list: when enabled it fills BallsTransform with one "UI_BallSelector" card per
// character of the catalogue, in catalogue order, and gives them back to the pool when it is reset
// (or filled again). Holds no state beyond the cards it took.
#pragma once

#include "engine/core/GameObject.h"
#include "game/framework/IInitCallBack.h"
#include "game/ui/UIBallSelector.h"

#include <vector>

class UIBallSelectMenu : public engine::Component, public IResetToDefaults
{
public:
    /// Where the cards go (a grid, set on the screen).
    engine::Ref<engine::Transform> BallsTransform;
    /// The cards taken from the pool (state).
    std::vector<engine::Ref<UIBallSelector>> selectors;

    /// Returns the cards held, then takes one card per catalogue character.
    void FillBalls();

    void OnEnable() override { FillBalls(); }
    /// Gives every card back to the pool.
    void ResetToDefaults() override;
};
