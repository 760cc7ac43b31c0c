// The figure poser's reading of its animator: parameters it looks up once by id and again when
// the animator gains more, and parameters of the wrong type, which it reports and leaves alone;
// and its joints and animator followed again when one of them is gone or replaced.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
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
TEST_F(StickmanPoser, TurnsOnlyTheJointsItHasOnceOneIsGoneOrReplaced)
{
    GameObject* figure = StickmanLook::Build(nullptr, Color(1, 1, 0));
    auto* anim = figure->GetComponent<Animator>();
    auto* poser = figure->GetComponent<StickmanAnimator>();
    anim->SetBool("Walk", true);
    Step(5);
    Transform* hipL = poser->Joints().hipL.Get();
    ASSERT_NE(hipL, nullptr);

    // The head goes; an object made next takes its place in memory. The poser turns the rest and
    // leaves the newcomer alone.
    Object::Destroy(&poser->Joints().head->GetGameObject());
    Step(1);
    GameObject* bystander = GameObject::Create("Bystander");
    const Quaternion hipBefore = hipL->GetLocalRotation();
    Step(5);
    EXPECT_EQ(poser->Joints().head.Get(), nullptr);
    EXPECT_NE(hipL->GetLocalRotation(), hipBefore);
    EXPECT_EQ(bystander->GetTransform().GetLocalRotation(), Quaternion(1, 0, 0, 0));

    // A joint handed over later is the one turned.
    GameObject* leg = GameObject::Create("NewHip", &figure->GetTransform());
    StickmanJoints joints = poser->Joints();
    joints.hipL = &leg->GetTransform();
    poser->SetJoints(joints);
    const Quaternion oldHip = hipL->GetLocalRotation();
    Step(5);
    EXPECT_NE(leg->GetTransform().GetLocalRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(hipL->GetLocalRotation(), oldHip);

    // Its animator goes (the sanitizer build would report a read of it): the figure walks on
    // without one, as it was.
    Object::Destroy(anim);
    Step(1);
    const Quaternion legBefore = leg->GetTransform().GetLocalRotation();
    Step(3);
    EXPECT_EQ(poser->CurrentState(), StickmanAnimator::State::Walk);
    EXPECT_NE(leg->GetTransform().GetLocalRotation(), legBefore);
}
} // namespace
