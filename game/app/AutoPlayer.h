// Plays a level by itself in any kind of run: once the main level is in place it presses play,
// waits until drawing is on and draws its stroke through the real input path. The windowed game
// and screenshots use it for --stroke and --autoplay; it lives on an object that survives loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class AutoPlayer : public engine::Component
{
public:
    /// The stroke to draw (ground x, z points).
    std::vector<engine::Vector2> stroke;

    void Start() override;

    /// True when the main level is loaded and the loading screen is gone.
    static bool MainLevelReady();
    /// Presses play the way a player does.
    static void PressPlay();

private:
    engine::Routine Play();
};
