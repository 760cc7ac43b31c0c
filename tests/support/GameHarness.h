// Headless test harness: boots the real game (the start-up scene and every manager) into a fresh
// temporary data folder, steps frames at the fixed headless frame time, and waits for conditions
// with a frame limit. Tests that build their own scenes use it with `boot = false`.
#pragma once

#include "game/app/GameRuntime.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support
{

/// A temporary folder removed (with its content) when the object dies.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

struct HarnessOptions
{
    bool boot = true;       ///< load the start-up scene at once
    std::uint32_t seed = 1; ///< random seed
    std::string dataDir;    ///< use this data folder instead of a fresh temporary one
};

class GameHarness
{
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    GameRuntime& Runtime() { return *m_runtime; }
    /// Steps `frames` frames of 1/60 s.
    void Step(int frames = 1);
    /// Steps until `condition` holds (checked before each frame); false if `maxFrames` pass first.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    /// Frames stepped so far.
    int Frames() const { return m_frames; }
    const std::string& DataDir() const { return m_dataDir; }
    /// Boots to "MainLevel" with the loading screen gone; false if it takes more than `maxFrames`.
    bool BootToMainLevel(int maxFrames = 600);

private:
    std::unique_ptr<TempDir> m_temp;
    std::string m_dataDir;
    std::unique_ptr<GameRuntime> m_runtime;
    int m_frames = 0;
};

} // namespace testing_support
