// The crowd demo drawn offscreen: the picture is a real scene (sky at the top, water at the
// sides, figures on the platform), its PNG is written, and draw calls stay flat with the crowd.
#include "RenderFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/PngWriter.h"
#include "game/assets/demo/DemoCrowd.h"
#include "game/assets/demo/DemoCrowdDirector.h"
#include "game/assets/look/StickmanAnimator.h"
#include "game/assets/look/StickmanLook.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

using namespace engine;

namespace
{
class DemoScenePictures : public test::GpuTest
{
protected:
    int Width() const override { return 270; }
    int Height() const override { return 480; }
};

class StickmanPoses : public test::EngineTest
{
};
} // namespace

TEST_F(DemoScenePictures, CrowdSceneLooksLikeASceneAndWritesAPng)
{
    BuildDemoCrowdScene(60, 7);
    PixelImage img;
    for (int i = 0; i < 30; ++i)
    {
        img = Frame();
    }
    ASSERT_FALSE(img.Empty());
    // Water in the corners, the bright platform under the crowd, and many colours in all.
    for (Color32 water : {img.At(3, 3), img.At(Width() - 4, Height() / 2)})
    {
        EXPECT_GT(water.b, water.r + 60);
        EXPECT_GT(water.g, water.r);
    }
    int bright = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < Height(); y += 2)
    {
        for (int x = 0; x < Width(); x += 2)
        {
            Color32 p = img.At(x, y);
            bright += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    }
    EXPECT_GT(bright, Width() * Height() / 4 / 20);
    EXPECT_GT(colours.size(), 200u);
    test::TempFolder folder;
    std::string error;
    EXPECT_TRUE(PngWriter::Write(folder.path + "/demo.png", img, &error)) << error;
    EXPECT_TRUE(std::filesystem::file_size(folder.path + "/demo.png") > 1000);
}

TEST_F(DemoScenePictures, DrawCallsDoNotGrowWithTheCrowd)
{
    DemoScene scene = BuildDemoCrowdScene(100, 3);
    Frame();
    int small = Renderer::LastFrameStats().drawCalls;
    RandomStream random(5);
    for (int i = 0; i < 900; ++i)
    {
        GameObject* figure = StickmanLook::Build(nullptr, Color(0.2f, 0.5f, 1.0f));
        figure->GetTransform().SetPosition({random.Value() * 10 - 5, 0, random.Value() * 10});
        scene.director->Add(figure);
    }
    Frame();
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, small);
    EXPECT_LE(Renderer::LastFrameStats().drawCalls, 60);
}

TEST_F(StickmanPoses, AnimatorParametersDriveTheStates)
{
    GameObject* figure = StickmanLook::Build(nullptr, Color(1, 1, 0));
    auto* anim = figure->GetComponent<Animator>();
    auto* poser = figure->GetComponent<StickmanAnimator>();
    auto step = [&](int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(1.0f / 60.0f);
        }
    };
    step(2);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Idle);
    EXPECT_FALSE(anim->IsTriggerSet("Idle")); // consumed

    anim->SetBool("Walk", true);
    step(1);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Walk);
    // Over a cycle the legs swing both ways, opposite to each other.
    float minL = 0, maxL = 0;
    for (int i = 0; i < 40; ++i)
    {
        step(1);
        const StickmanPose& p = poser->CurrentPose();
        minL = std::min(minL, p.legLSwing);
        maxL = std::max(maxL, p.legLSwing);
        EXPECT_LT(p.legLSwing * p.legRSwing, 1.0f);
    }
    EXPECT_LT(minL, -20.0f);
    EXPECT_GT(maxL, 20.0f);

    anim->SetTrigger("Dance"); // waits while walking
    step(1);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Walk);
    anim->SetBool("Walk", false);
    step(1);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Dance);
    anim->SetBool("Fall", true);
    step(1);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Fall);
    anim->SetBool("Fall", false);
    anim->SetTrigger("Idle");
    step(2);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Idle);

    // IdleBlend picks the pose: 1 is hands on hips (arms well out).
    anim->SetFloat("IdleBlend", 1.0f);
    step(60);
    EXPECT_GT(poser->CurrentPose().armLRaise, 35.0f);
    anim->SetFloat("IdleBlend", 0.0f);
    step(60);
    EXPECT_LT(poser->CurrentPose().armLRaise, 15.0f);

    // A disabled animator freezes the figure.
    anim->SetBool("Walk", true);
    anim->SetEnabled(false);
    step(5);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Idle);
}

namespace
{
/// Sets an environment variable for one scope and puts the old value back.
struct ScopedEnv
{
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
        {
            before = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (before)
        {
            ::setenv(name, before->c_str(), 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> before;
};

std::uint64_t FingerprintAfter(int crowd, int frames, std::uint32_t seed)
{
    test::TempFolder folder;
    EngineSettings settings;
    settings.dataFolder = folder.path;
    settings.seed = seed;
    Engine engine(settings);
    DemoScene scene = BuildDemoCrowdScene(crowd, seed);
    for (int i = 0; i < frames; ++i)
    {
        engine.Step(1.0f / 60.0f);
    }
    return scene.director->Fingerprint();
}
} // namespace

// With no video driver at all a headless run still works (it never asks for a window or a GL
// context), while a screenshot, which needs one, reports the failure.
TEST(DemoHeadless, RunsWithoutAWindowUnlessAScreenshotIsAsked)
{
    ScopedEnv noVideo("SDL_VIDEODRIVER", "swarmline-no-such-driver");
    test::TempFolder folder;
    DemoOptions options;
    options.crowd = 50;
    options.frames = 20;
    options.headless = true;
    options.offscreen = true;
    options.dataFolder = folder.path + "/data";
    EXPECT_EQ(RunDemoCrowd(options), 0);
    options.screenshotPath = folder.path + "/shot.png";
    EXPECT_EQ(RunDemoCrowd(options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

TEST(DemoHeadless, RunsRepeatExactly)
{
    const std::uint64_t first = FingerprintAfter(300, 240, 4);
    EXPECT_EQ(FingerprintAfter(300, 240, 4), first);
    EXPECT_NE(FingerprintAfter(300, 240, 5), first) << "the digest must see the figures move";
}

TEST(StickmanJointRotation, MatchesTheEngineEulerOrder)
{
    // Single axes, pairs and all three, with signs and angles past a quarter and a half turn.
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0},    {0, -45, 0},     {0, 0, 60},     {-38, 0, 10},
                             {9, 7, 2}, {-20, 35, -4}, {140, 10, -150}, {95, -170, 89}, {-160, 0, 160}};
    for (const Vector3& d : cases)
    {
        const Quaternion want = QuaternionFromEuler(d);
        const Quaternion got = StickmanPose::JointRotation(d.x, d.y, d.z);
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        EXPECT_NEAR(got.w, want.w, 1e-5f);
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
}
