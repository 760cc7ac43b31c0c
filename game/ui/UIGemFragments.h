// The gem burst of the word reward: every gem image bursts out from the widget's centre, then
// flies to the screen position of a target object, with sounds; the widget's object switches
// off when the last gem arrives, and a callback runs 0.5 s after the latest possible arrival.
// Real time. Used once per item: the arrival count is not reset.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace engine
{
class Transform;
namespace ui
{
class Canvas;
class Image;
} // namespace ui
} // namespace engine

class UIGemFragments : public engine::Component
{
public:
    /// The gem pictures, children of this widget.
    std::vector<engine::Ref<engine::ui::Image>> gems;
    /// The canvas this widget is drawn on (state).
    engine::Ref<engine::ui::Canvas> parentCanvas;
    /// Gems that have arrived (state).
    int gemTweensCompleted = 0;
    /// Seconds of the burst and of the flight.
    float spreadTime = 0.5f;
    float moveTime = 1.0f;

    /// Bursts towards `target` (a world object seen by the main camera); `callback` runs after
    /// spreadTime + moveTime + 0.5 s.
    void Initialize(engine::Transform& target, std::function<void()> callback);

    /// Where `world` appears, in this widget's own frame (canvas units from its anchor point).
    engine::Vector2 TargetPointFor(const engine::Vector3& world) const;

private:
    void GemArrived(engine::ui::Image& gem);
};
