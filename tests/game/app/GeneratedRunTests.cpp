// `swarmline --generated-run N`: the run the environment generator builds for a level, run headless
// to its end — from the level's map and from the platform catalogue — with the crowd stopped at the
// end of the last platform, passed platforms handed back to the pool, and the flag's errors.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/app/CommandLine.h"
#include "game/app/GameRuntime.h"
#include "game/app/GeneratedRun.h"
#include "game/app/GeneratedRunDirector.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineFollowerHelper.h"
#include "game/content/SplineHelper.h"
#include "tests/support/GameHarness.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

namespace
{

struct Case
{
    int level;
    const char* source;
    int platforms; ///< placed in all: the run, the finish, 14 steps and the bonus platform
};

class GeneratedRunTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(GeneratedRunTest, TheCrowdRunsTheGeneratedRunToItsEndAndStops)
{
    const Case c = GetParam();
    testing_support::TempDir data;
    RuntimeOptions options;
    options.dataDir = data.Path();
    options.seed = 3;
    GameRuntime runtime(options);
    GeneratedRunDirector* director = CreateGeneratedRunDirector(c.level, runtime.AssetsFolder());
    director->quitAfterEndSeconds = 0.5;
    runtime.Boot();
    int frames = 0;
    int mostQueued = 0;
    for (; frames < 60 * 400 && !engine::Application::IsQuitRequested(); ++frames)
    {
        runtime.Step();
        mostQueued = std::max(mostQueued, static_cast<int>(EnvironmentManager::Instance()->Queue().size()));
    }
    const GeneratedRunState& s = director->State();
    ASSERT_TRUE(s.reachedEnd) << "after " << frames << " frames, on platform " << s.highestPlatform;
    EXPECT_EQ(s.source, c.source);
    EXPECT_EQ(s.platformsPlaced, c.platforms);
    EXPECT_TRUE(s.finishPassed);
    EXPECT_EQ(s.highestPlatform, c.platforms) << "the leader ran every platform, the bonus platform last";
    EXPECT_LE(mostQueued, EnvironmentManager::maxBlocksInQ);

    // The leader stands at the end of the bonus platform, the last of the run, and stays there.
    SplineFollowerHelper* leader = director->Leader();
    ASSERT_NE(leader, nullptr);
    PlatformV2* last = leader->CurrentPlatform();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetNextSpline(), nullptr);
    EXPECT_EQ(last->GetPlatformNumber(), c.platforms);
    EXPECT_DOUBLE_EQ(leader->GetPercent(), 1.0);
    const engine::Vector3 end = last->GetMainSpline()->GetEndJointRaw().Position;
    const engine::Vector3 at = leader->GetTransform().GetPosition();
    EXPECT_LT(std::hypot(at.x - end.x, at.z - end.z), 1e-3f);
    EXPECT_GT(at.y, end.y + 13.0f) << "up on the top step's height";
    for (int i = 0; i < 60; ++i)
    {
        runtime.Step();
    }
    EXPECT_LT(glm::length(leader->GetTransform().GetPosition() - at), 1e-4f) << "it does not loop or run on";
    EXPECT_LT(EnvironmentManager::Instance()->Queue().size(), 3u) << "the passed platforms went back to the pool";
    runtime.Shutdown();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedRunTest, ::testing::Values(
    Case{1, "level map", 7 + 1 + 15},           // the shipped map of level 1: seven placements
    Case{7, "platform catalogue", 10 + 1 + 15}  // no map: ten platforms drawn from the catalogue
), [](const ::testing::TestParamInfo<Case>& info) { return "Level" + std::to_string(info.param.level); });
// clang-format on

TEST(GeneratedRunFlag, ParsesALevelAndRefusesWhatCannotGoWithIt)
{
    struct FlagCase
    {
        std::vector<std::string> args;
        const char* error; ///< part of the error, or "" for none
    };
    // clang-format off
    const FlagCase cases[] = {
        {{"--generated-run", "4", "--headless", "--seconds", "20"}, ""},
        {{"--generated-run", "0"}, "--generated-run needs a level number of 1 or more, not '0'"},
        {{"--generated-run", "x"}, "not 'x'"},
        {{"--generated-run"}, "--generated-run needs a value"},
        {{"--generated-run", "2", "--autoplay", "--level", "2"}, "cannot be used with --stroke"},
        {{"--generated-run", "2", "--level-file", "a.xml"}, "cannot be used with"},
    };
    // clang-format on
    for (const FlagCase& c : cases)
    {
        const CommandLineResult r = ParseCommandLine(c.args);
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "");
        if (*c.error == '\0')
        {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.options.generatedRun, 4);
        }
        else
        {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
}

TEST(GeneratedRunProgram, RunsHeadlessToTheEndOfTheRun)
{
    testing_support::TempDir data;
    const std::string cmd =
        "'" SWARMLINE_GAME "' --headless --generated-run 2 --seed 4 --data-dir '" + data.Path() + "' 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    {
        out.append(buf, n);
    }
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("Generated run of level 2 (level map): 25 platforms"), std::string::npos) << out;
    EXPECT_NE(out.find("the crowd stopped at the end of the run"), std::string::npos);
}

} // namespace
