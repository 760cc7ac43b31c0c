// Plays a finger stroke through the real input path: the pointer goes down at the screen position
// of the first ground point (projected through the main camera), moves along the points at a
// steady finger speed, one move per frame, and is released after the last. Headless play and the
// tests draw their paths with it; it never touches the game's state directly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class StrokeInput : public engine::Component
{
public:
    /// Finger speed over the ground, world units per second.
    static constexpr float kFingerSpeed = 30.0f;

    /// Starts drawing `groundPoints` (x, z on the ground plane) from the next frame on.
    void Play(std::vector<engine::Vector2> groundPoints);
    /// True once the pointer has been released after the last point.
    bool IsDone() const { return m_done; }

private:
    engine::Routine Draw(std::vector<engine::Vector2> points);
    bool m_done = false;
};
