// The GoogleTest fixture of engine-level tests: a fresh Engine on its own scratch data folder
// (named after the test, removed afterwards), Restart() for a second engine on the same folder,
// and Step(n) for frames of 1/60 s. Header-only and engine-only: it never links the game.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support
{

class EngineTest : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f; ///< seconds

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("swarmline-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        std::filesystem::create_directories(m_dir, ec);
        Boot();
    }
    void TearDown() override
    {
        m_engine.reset();
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec); // a test may lock it
        std::filesystem::remove_all(m_dir, ec);
    }
    /// Starts an engine on the data folder (SetUp does it once).
    void Boot()
    {
        engine::EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<engine::Engine>(settings);
    }
    /// Ends this engine and starts a new one on the same data folder.
    void Restart()
    {
        m_engine.reset();
        Boot();
    }
    /// Advances `frames` frames of 1/60 s.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(kFrame);
        }
    }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace testing_support
