/*
 * Runs particle systems in fixed steps of 1/60 s and checks their counts, spaces and values over
 * life. Make switches off automatic play and continuous emission and fixes the lifetime at one
 * second, so the expected numbers follow from what a test sets itself.
 */
#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace
{
class Particles : public test::EngineTest
{
protected:
    ParticleSystem* Make(GameObject* parent = nullptr)
    {
        GameObject* go = GameObject::Create("FX", parent ? &parent->GetTransform() : nullptr);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        // Equal ends leave the random range a single value, which makes the time of death
        // predictable.
        ps->startLifetime = {1.0f, 1.0f};
        ps->startSpeed = {0.0f, 0.0f};
        return ps;
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_engine->Step(1.0f / 60.0f);
        }
    }
};
} // namespace

TEST_F(Particles, BurstsRatesAndLifetimes)
{
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->loop = false;
    ps->bursts = {{0.0f, 10}, {0.5f, 5}};
    ps->rateOverTime = 60.0f;
    ps->Play();
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 11); // the first burst and one from the rate
    Run(30);
    // After 31 frames, about 0.52 s, both bursts have fired and the rate of 60 per second has
    // added 31.
    EXPECT_NEAR(ps->ParticleCount(), 10 + 5 + 31, 1);
    Run(40); // the cycle ended (no loop); those born in the first 0.18 s have died
    EXPECT_FALSE(ps->IsPlaying());
    // The full cycle emits 10 + 5 + 60 = 75. At 71 frames, about 1.18 s, the first burst and some
    // 11 from the rate are older than one second.
    EXPECT_NEAR(ps->ParticleCount(), 75 - 10 - 11, 3);
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, PlayAndStopReachChildrenAndStopCanClear)
{
    ParticleSystem* parent = Make();
    ParticleSystem* child = Make(&parent->GetGameObject());
    parent->bursts = child->bursts = {{0.0f, 3}};
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(1);
    EXPECT_EQ(child->ParticleCount(), 3);
    parent->Stop(true, true);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 0);
    // Passing false starts the parent alone, so the child stays stopped.
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(Particles, SimulationSpaceDecidesWhetherParticlesFollowTheObject)
{
    struct Case
    {
        SimulationSpace space;
        float expectedX;
    };
    GameObject* frame = GameObject::Create("Frame");
    for (Case c :
         {Case{SimulationSpace::Local, 5.0f}, Case{SimulationSpace::World, 0.0f}, Case{SimulationSpace::Custom, 2.0f}})
    {
        ParticleSystem* ps = Make();
        ps->radius = 0.0f; // emit at the effect's origin
        ps->simulationSpace = c.space;
        ps->customSimulationSpace = &frame->GetTransform();
        // The previous case left the frame at x = 2. Without this reset the custom case would emit
        // at -2 relative to the frame and end at 0 instead of 2.
        frame->GetTransform().SetPosition({0, 0, 0});
        ps->Emit(1);
        // Both transforms move after the emission, so the particle's final x shows which one it
        // follows: 5 for the emitter, 2 for the frame, 0 for neither.
        ps->GetTransform().SetPosition({5, 0, 0});
        frame->GetTransform().SetPosition({2, 0, 0});
        EXPECT_NEAR(ps->WorldPosition(ps->Particles()[0]).x, c.expectedX, 1e-4f) << static_cast<int>(c.space);
    }
}

TEST_F(Particles, ColourAndSizeOverLifeAndSimulate)
{
    ParticleSystem* ps = Make();
    ps->startLifetime = {2.0f, 2.0f};
    ps->startSize = {1.0f, 1.0f};
    ps->sizeOverLifetimeEnd = 0.0f;
    ps->startColorA = ps->startColorB = Color(1, 0, 0, 1);
    ps->bursts = {{0.0f, 1}};
    // Advances the effect at once without Play. One second is half of the two-second life, so the
    // size going from 1 to 0 is at 0.5, and the alpha has faded as far.
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(ps->CurrentSize(p), 0.5f, 0.02f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 0.02f);
    EXPECT_TRUE(ps->IsPaused());
    Run(10); // paused after Simulate: nothing ages
    EXPECT_NEAR(ps->Particles()[0].age, 1.0f, 0.02f);
}
