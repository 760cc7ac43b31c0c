// The engine-only harness of the tests, and the GoogleTest fixture over it. ScratchEngine is a
// fresh Engine on its own scratch data folder (removed afterwards), with what an installer puts
// into each engine it starts, stepped at the fixed 1/60 s frame and restarted on the same folder.
// EngineTest is a bare one named after the test. Header-only, engine core only: never the game.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support
{

/// An engine on a scratch data folder; EngineHarness and EngineTest build on it.
class ScratchEngine
{
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    /// What to install into each engine the harness starts (services, hooks).
    using Installer = std::function<void(engine::Engine&)>;

    /// Starts an engine on a new scratch folder named after `folderName` (made unique per process).
    explicit ScratchEngine(const std::string& folderName, Installer install = {}) : m_install(std::move(install))
    {
        static int made = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("swarmline-" + folderName + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        std::filesystem::create_directories(m_dir, ec);
        Boot();
    }
    virtual ~ScratchEngine()
    {
        End();
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec); // a test may lock it
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchEngine(const ScratchEngine&) = delete;
    ScratchEngine& operator=(const ScratchEngine&) = delete;

    /// The running engine (after End, Boot or Restart before asking again).
    engine::Engine& GetEngine() { return *m_engine; }
    /// The scratch data folder every engine of this harness runs on.
    const std::filesystem::path& DataFolder() const { return m_dir; }
    /// Starts an engine on the data folder and installs into it (the constructor does it once).
    void Boot()
    {
        engine::EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<engine::Engine>(settings);
        if (m_install)
        {
            m_install(*m_engine);
        }
    }
    /// Ends the engine, keeping the data folder.
    void End() { m_engine.reset(); }
    /// Ends this engine and starts a new one on the same data folder.
    void Restart()
    {
        End();
        Boot();
    }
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

protected:
    std::filesystem::path m_dir;              ///< the scratch data folder
    std::unique_ptr<engine::Engine> m_engine; ///< null between End and Boot
    Installer m_install;
    int m_frames = 0;
};

/// The fixture of engine-level tests: a bare engine (the test installs what it needs) on a folder
/// named after the test; TearDown ends it, Restart() starts a second one on the same folder.
class EngineTest : public ::testing::Test, protected ScratchEngine
{
protected:
    static constexpr float kFrame = kFrameSeconds; ///< seconds

    EngineTest() : ScratchEngine(TestFolderName()) {}

    void SetUp() override {} // the engine started with the fixture
    void TearDown() override { End(); }

private:
    static std::string TestFolderName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("test-") + info->test_suite_name() + "-" + info->name();
    }
};

} // namespace testing_support
