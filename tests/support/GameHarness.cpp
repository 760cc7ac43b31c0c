/*
 * Runs the game headless on a data folder for tests, either the caller's or a temporary one that
 * is removed afterwards. The constructor builds the runtime and boots it if asked; tests then
 * advance it in fixed frames, directly or until a condition holds.
 */
#include "tests/support/GameHarness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/app/AutoPlayer.h"
#include "game/framework/LevelLoader.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support
{

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "swarmline-test-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X characters in place, so pattern holds the real
    // path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

GameHarness::GameHarness(HarnessOptions options)
{
    if (options.dataDir.empty())
    {
        m_temp = std::make_unique<TempDir>();
        m_dataDir = m_temp->Path();
    }
    else
    {
        m_dataDir = options.dataDir;
    }
    RuntimeOptions runtime;
    runtime.dataDir = m_dataDir;
    runtime.seed = options.seed;
    runtime.headless = true;
    m_runtime = std::make_unique<GameRuntime>(runtime);
    if (options.boot)
    {
        m_runtime->Boot();
    }
}

// Ends the runtime first, while a folder owned by m_temp still exists.
GameHarness::~GameHarness() { m_runtime.reset(); }

void GameHarness::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        m_runtime->Step(GameRuntime::kHeadlessFrameSeconds);
        ++m_frames;
    }
}

bool GameHarness::StepUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (condition())
        {
            return true;
        }
        Step();
    }
    // Checked once more, so a condition met by the last frame counts.
    return condition();
}

bool GameHarness::BootToMainLevel(int maxFrames)
{
    return StepUntil([] { return AutoPlayer::MainLevelReady(); }, maxFrames);
}

} // namespace testing_support
