// The figure poser's reading of its animator: parameters it looks up once by id and again when
// the animator gains more, reads again only after a write, and parameters of the wrong type, which
// it reports and leaves alone; its skin and animator followed again when one of them is gone or
// replaced; and its pose, left to the skin until the bones are read, handed over before it goes.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/assets/look/StickmanAnimator.h"
#include "game/assets/look/StickmanLook.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace engine;

namespace
{
class StickmanPoser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("swarmline-poser-" + std::to_string(::getpid()));
        EngineSettings settings;
        settings.dataFolder = m_dir.string();
        m_engine = std::make_unique<Engine>(settings);
        GameObject* figure = GameObject::Create("Figure");
        m_anim = figure->AddComponent<Animator>();
        m_poser = figure->AddComponent<StickmanAnimator>(); // no joints: only its state is watched
    }
    void TearDown() override
    {
        m_engine.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(1.0f / 60.0f);
        }
    }
    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
    Animator* m_anim = nullptr;
    StickmanAnimator* m_poser = nullptr;
};

TEST_F(StickmanPoser, FollowsParametersDeclaredAfterItStarted)
{
    Step(3);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Idle);
    m_anim->AddParameter("Walk", AnimatorParameterType::Bool);
    m_anim->SetBool("Walk", true);
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Walk);
    m_anim->SetBool("Walk", false);
    m_anim->AddParameter("Dance", AnimatorParameterType::Trigger);
    m_anim->SetTrigger("Dance");
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Dance);
    EXPECT_FALSE(m_anim->IsTriggerSet("Dance")); // consumed
}

// The poser reads the parameters again only once one was written or its last choice moved the
// state: a write long after the figure settled is still seen the next frame, and a landing still
// ends by its time alone.
TEST_F(StickmanPoser, SeesAWriteAfterLongQuietAndEndsALandingWithoutOne)
{
    using State = StickmanAnimator::State;
    for (const char* name : {"Walk", "JumpReady"})
    {
        m_anim->AddParameter(name, AnimatorParameterType::Bool);
    }
    for (const char* name : {"Jump", "Land"})
    {
        m_anim->AddParameter(name, AnimatorParameterType::Trigger);
    }
    Step(30);
    m_anim->SetBool("Walk", true);
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), State::Walk);
    Step(60);
    m_anim->SetBool("Walk", false);
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), State::Idle);
    m_anim->SetTrigger("Jump");
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), State::Jump);
    Step(30);
    m_anim->SetTrigger("Land");
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), State::Land);
    Step(30); // 0.5 s, no write
    EXPECT_EQ(m_poser->CurrentState(), State::Idle);
    m_anim->SetBool("JumpReady", true);
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), State::JumpReady);
}

TEST_F(StickmanPoser, AParameterOfTheWrongTypeIsReportedOnceAndIgnored)
{
    LogCapture log;
    m_anim->AddParameter("Walk", AnimatorParameterType::Trigger);
    m_anim->AddParameter("Dance", AnimatorParameterType::Bool);
    m_anim->SetTrigger("Walk");
    m_anim->SetBool("Dance", true);
    Step(5);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Idle);
    EXPECT_TRUE(m_anim->IsTriggerSet("Walk")); // left as it was
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(StickmanPoser, HoldsStillWhileItsAnimatorIsOff)
{
    m_anim->AddParameter("Walk", AnimatorParameterType::Bool);
    m_anim->SetBool("Walk", true);
    m_anim->SetEnabled(false);
    Step(3);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Idle);
    m_anim->SetEnabled(true);
    Step(1);
    EXPECT_EQ(m_poser->CurrentState(), StickmanAnimator::State::Walk);
}
TEST_F(StickmanPoser, TurnsTheBonesOfTheSkinItHasOnceOneIsGoneOrReplaced)
{
    GameObject* figure = StickmanLook::Build(nullptr, Color(1, 1, 0));
    auto* anim = figure->GetComponent<Animator>();
    auto* poser = figure->GetComponent<StickmanAnimator>();
    auto* skin = figure->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(poser->Skin(), skin);
    ASSERT_EQ(skin->BoneCount(), static_cast<int>(StickmanBone::Count));
    const auto legOf = [](const SkinnedMeshRenderer& s) { return s.Bone(static_cast<int>(StickmanBone::HipL)); };
    anim->SetBool("Walk", true);
    Step(5);
    const Quaternion walking = legOf(*skin).localRotation;
    Step(5);
    EXPECT_NE(legOf(*skin).localRotation, walking);

    // The skin goes (the sanitizer build would report a write to it): the figure walks on with
    // nothing to turn. A skin handed over later is the one turned; a skin of too few bones is left alone.
    Object::Destroy(skin);
    Step(2);
    EXPECT_EQ(poser->Skin(), nullptr);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Walk);
    GameObject* other = GameObject::Create("Other");
    auto* small = other->AddComponent<SkinnedMeshRenderer>();
    small->AddBone(-1, {0, 1, 0});
    poser->SetSkin(small);
    Step(3);
    EXPECT_EQ(small->Bone(0).localPosition, Vector3(0, 1, 0));
    GameObject* spare = StickmanLook::Build(nullptr, Color(0, 1, 1));
    auto* spareSkin = spare->GetComponent<SkinnedMeshRenderer>();
    spare->GetComponent<StickmanAnimator>()->SetEnabled(false);
    const Quaternion rest = legOf(*spareSkin).localRotation;
    poser->SetSkin(spareSkin);
    Step(5);
    EXPECT_NE(legOf(*spareSkin).localRotation, rest);

    // Its animator goes (the sanitizer build would report a read of it): the figure walks on
    // without one, as it was.
    Object::Destroy(anim);
    Step(1);
    const Quaternion legBefore = legOf(*spareSkin).localRotation;
    Step(3);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Walk);
    EXPECT_NE(legOf(*spareSkin).localRotation, legBefore);
}

// The bones take the pose when they are read. A poser that goes, or turns to another skin, while a
// skin is still to take its pose has that skin take it first: the skin keeps the last pose and never
// asks a poser that is gone (the sanitizer build would report the call).
TEST_F(StickmanPoser, HandsItsPoseToTheSkinBeforeItGoesOrTurnsToAnother)
{
    const auto legOf = [](const SkinnedMeshRenderer& s)
    { return s.Bone(static_cast<int>(StickmanBone::HipL)).localRotation; };
    // The left leg's turn in the pose the poser holds now, as it writes it.
    const auto legPosed = [](const StickmanAnimator& p)
    { return StickmanPose::JointRotation(-p.CurrentPose().legLSwing, 0.0f, -p.CurrentPose().legLSpread); };
    GameObject* figure = StickmanLook::Build(nullptr, Color(1, 1, 0));
    auto* skin = figure->GetComponent<SkinnedMeshRenderer>();
    const Quaternion rest = legOf(*skin);
    figure->GetComponent<Animator>()->SetBool("Walk", true);
    auto* poser = figure->GetComponent<StickmanAnimator>();

    // Turned to another figure's skin halfway through a stride: the first skin keeps that pose.
    GameObject* other = StickmanLook::Build(nullptr, Color(0, 1, 1));
    auto* otherSkin = other->GetComponent<SkinnedMeshRenderer>();
    other->GetComponent<StickmanAnimator>()->SetEnabled(false);
    Step(8);
    const Quaternion handedOver = legPosed(*poser);
    EXPECT_NE(handedOver, rest);
    poser->SetSkin(otherSkin);
    Step(4);
    EXPECT_EQ(legOf(*skin), handedOver);
    EXPECT_EQ(legOf(*otherSkin), legPosed(*poser));

    // Gone with the other skin still to take its pose: the skin takes it as the poser goes.
    Step(3);
    Object::Destroy(poser);
    Step(1);
    const Quaternion last = legOf(*otherSkin);
    EXPECT_NE(last, rest);
    Step(2);
    EXPECT_EQ(legOf(*otherSkin), last);
}
} // namespace
