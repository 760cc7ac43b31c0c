/*
 * Builds both projection matrices once at start, then lets a routine blend the camera from one to
 * the other. Later changes to the lens fields or the screen size do not reach the matrices.
 */
#include "game/crowd/CameraPerspectiveSwitcher.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

void CameraPerspectiveSwitcher::Start()
{
    // The floor of 1 avoids a division by a zero height.
    aspect = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
    ortho = glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize, near,
                       far);
    perspective = glm::perspective(glm::radians(fov), aspect, near, far);
    if (Camera* cam = Camera::main())
    {
        cam->SetProjectionMatrix(ortho);
    }
    orthoOn = true;
}

void CameraPerspectiveSwitcher::Update()
{
    if (Input::GetKeyDown(Key::Space))
    {
        orthoOn = !orthoOn;
        BlendToMatrix(orthoOn ? ortho : perspective, 1.0f);
    }
}

void CameraPerspectiveSwitcher::BlendToMatrix(const Matrix4& to, float seconds)
{
    Camera* cam = Camera::main();
    if (cam == nullptr)
    {
        return;
    }
    // The old blend must stop first, or two routines would both write the matrix. Starting from
    // the current matrix lets a press midway turn back without a jump.
    StopRoutine(m_blend);
    m_blend = StartRoutine(Blend(cam->ProjectionMatrix(), to, seconds));
}

// The matrices are passed by value because the routine runs on after its caller has returned, when
// references could dangle.
Routine CameraPerspectiveSwitcher::Blend(Matrix4 from, Matrix4 to, float seconds)
{
    const double start = Time::GameTime();
    for (;;)
    {
        Camera* cam = Camera::main();
        if (cam == nullptr)
        {
            co_return;
        }
        const double t = (Time::GameTime() - start) / seconds;
        if (t >= 1.0)
        {
            cam->SetProjectionMatrix(to);
            co_return;
        }
        Matrix4 m;
        for (int c = 0; c < 4; ++c)
        {
            m[c] = from[c] + (to[c] - from[c]) * static_cast<float>(t);
        }
        cam->SetProjectionMatrix(m);
        co_await NextFrame{};
    }
}
