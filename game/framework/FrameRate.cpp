/*
 * Sets the application-wide frame rate target from the component's Start.
 */
#include "game/framework/FrameRate.h"

#include "engine/core/Application.h"

void FrameRate::Start() { engine::Application::SetTargetFrameRate(kTargetFrameRate); }
