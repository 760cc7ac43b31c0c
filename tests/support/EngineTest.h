// A GoogleTest fixture for engine-level tests: a fresh Engine on its own temporary data folder
// (removed afterwards) and Step(n) for frames of 1/60 s. Header-only, so engine test programs use it
// without linking the game.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support
{

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("swarmline-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<engine::Engine>(settings);
    }
    void TearDown() override
    {
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    /// Advances `frames` frames of 1/60 s.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(1.0f / 60.0f);
        }
    }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace testing_support
