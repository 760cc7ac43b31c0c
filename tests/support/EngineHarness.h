// An engine-only harness for tests of the engine's interactive parts (touch routing, widgets):
// a fresh Engine on a scratch data folder with input, touch routing and tweens installed, stepped
// at the fixed 1/60 s frame. Header-only; it never links the game (GameHarness boots the game).
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support
{

class EngineHarness
{
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    EngineHarness()
    {
        static int made = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("swarmline-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::error_code ec;
        std::filesystem::create_directories(m_dir, ec);
        engine::EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<engine::Engine>(settings);
        engine::Input::Install(*m_engine);
        engine::ui::EventSystem::Install(*m_engine); // touches go to the interface first
        m_engine->Install(std::make_unique<engine::TweenService>(*m_engine));
    }
    ~EngineHarness()
    {
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::Engine& GetEngine() { return *m_engine; }
    /// Steps `frames` frames of 1/60 s.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(kFrameSeconds);
            ++m_frames;
        }
    }
    /// Steps until `condition` holds (checked before each frame); false if `maxFrames` pass first.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
            {
                return true;
            }
            Step();
        }
        return condition();
    }
    /// Frames stepped so far.
    int Frames() const { return m_frames; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    int m_frames = 0;
};

} // namespace testing_support
