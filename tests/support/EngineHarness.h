// The engine-only harness of tests of the engine's interactive parts (touch routing, widgets):
// a ScratchEngine (tests/support/EngineTest.h) with input, touch routing and tweens installed
// into every engine it starts. Header-only; it never links the game (GameHarness boots the game).
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/EngineTest.h"

#include <memory>

namespace testing_support
{

class EngineHarness : public ScratchEngine
{
public:
    EngineHarness() : ScratchEngine("engine", &InstallInteractive) {}

    /// Installs input, touch routing (the interface first) and tweens into `engine`.
    static void InstallInteractive(engine::Engine& engine)
    {
        engine::Input::Install(engine);
        engine::ui::EventSystem::Install(engine); // touches go to the interface first
        engine.Install(std::make_unique<engine::TweenService>(engine));
    }
};

} // namespace testing_support
