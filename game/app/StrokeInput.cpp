/*
 * Turns a list of ground points into queued pointer events from a coroutine that advances once per
 * frame. Play clears the done flag and starts the coroutine, which sets it again one frame after
 * queuing the release, or at once for an empty list.
 */
#include "game/app/StrokeInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

using namespace engine;

namespace
{
Vector2 ToScreen(Vector2 ground)
{
    Camera* cam = Camera::main();
    if (cam == nullptr)
    {
        return Vector2(0.0f);
    }
    const Vector3 s = cam->WorldToScreenPoint({ground.x, 0.0f, ground.y});
    return {s.x, s.y};
}
} // namespace

void StrokeInput::Play(std::vector<Vector2> groundPoints)
{
    m_done = false;
    StartRoutine(Draw(std::move(groundPoints)));
}

Routine StrokeInput::Draw(std::vector<Vector2> points)
{
    if (points.empty())
    {
        m_done = true;
        co_return;
    }
    Input::QueuePointerDown(ToScreen(points.front()));
    co_await NextFrame{};
    Vector2 at = points.front();
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const Vector2 to = points[i];
        for (;;)
        {
            // The floor of 0.0001 s keeps the step above zero, so a frame with no elapsed time
            // still advances. At 1/60 s the step is 0.5 units.
            const float step = kFingerSpeed * std::max(Time::DeltaTime(), 1e-4f);
            const Vector2 d = to - at;
            const float left = std::sqrt(d.x * d.x + d.y * d.y);
            // With 0.7 left and a step of 0.5, the first frame covers 0.5 and the next lands
            // exactly on `to`. A repeated point has `left` 0 and takes the first branch, which
            // avoids dividing by zero.
            at = left <= step ? to : at + d * (step / left);
            Input::QueuePointerMove(ToScreen(at));
            co_await NextFrame{};
            if (left <= step)
            {
                break;
            }
        }
    }
    Input::QueuePointerUp(ToScreen(at));
    co_await NextFrame{};
    m_done = true;
}
