/*
 * Runs particle effects on the CPU. Play arms an effect and rewinds its clocks; Update then feeds
 * frame time to Step, which ages and moves live particles, drops expired ones and calls Emit,
 * which enforces maxParticles and has Spawn fill in each particle. Positions and velocities are
 * stored in the space SpaceTransform returns, null meaning world space, so Spawn, Step and
 * WorldPosition must agree on it. Enabled effects sit in one shared list.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<ParticleSystem*>& Systems()
{
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Effects draw from their own stream so that they never shift the game's random sequence.
RandomStream& Stream()
{
    static RandomStream stream(0x5eedf00dULL);
    return stream;
}
float Value() { return Stream().Value(); }
float Range(float a, float b) { return a + (b - a) * Value(); }
// A uniform height and a uniform angle cover the sphere evenly; z = 0.6 gives a ring of radius
// 0.8. The max keeps rounding from handing sqrt a negative value.
Vector3 OnUnitSphere()
{
    float z = Range(-1.0f, 1.0f), a = Range(0.0f, 2.0f * Mathf::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
// The square root spreads points evenly by area: a draw of 0.25 gives r = 0.5, the circle holding
// a quarter of the area. Without it they would crowd the centre.
Vector2 InsideUnitCircle()
{
    float r = std::sqrt(Value()), a = Range(0.0f, 2.0f * Mathf::Pi);
    return {r * std::cos(a), r * std::sin(a)};
}
float Pick(const MinMax& m) { return Range(m.min, m.max); }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

ParticleSystem::~ParticleSystem() { std::erase(Systems(), this); }

void ParticleSystem::Awake()
{
    if (playOnAwake)
    {
        // Only this effect starts, so a child follows its own playOnAwake.
        Play(false);
    }
}

void ParticleSystem::OnEnable()
{
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end())
    {
        Systems().push_back(this);
    }
}

void ParticleSystem::OnDisable() { std::erase(Systems(), this); }

// This is the live list, so enabling or disabling an effect while iterating over it can invalidate
// the iteration.
const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

template <class F> void ParticleSystem::ForEach(bool withChildren, F&& f)
{
    if (!withChildren)
    {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
    {
        f(*ps);
    }
}

void ParticleSystem::Play(bool withChildren)
{
    ForEach(withChildren,
            [](ParticleSystem& ps)
            {
                // Resuming leaves the clocks and the burst position alone, so the effect continues
                // where it froze.
                if (ps.m_paused)
                {
                    ps.m_paused = false;
                    ps.m_playing = true;
                    return;
                }
                if (!ps.m_playing)
                {
                    ps.m_playing = true;
                    ps.m_emitting = true;
                    ps.m_time = 0.0f;
                    ps.m_elapsed = 0.0f;
                    ps.m_emitCarry = 0.0f;
                    ps.m_nextBurst = 0;
                }
            });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForEach(withChildren,
            [clear](ParticleSystem& ps)
            {
                ps.m_playing = false;
                ps.m_paused = false;
                ps.m_emitting = false;
                if (clear)
                {
                    ps.m_particles.clear();
                }
            });
}

void ParticleSystem::Pause(bool withChildren)
{
    ForEach(withChildren,
            [](ParticleSystem& ps)
            {
                // An effect that has ended can't be paused, so m_paused implies m_playing.
                if (ps.m_playing)
                {
                    ps.m_paused = true;
                }
            });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart)
{
    ForEach(withChildren,
            [seconds, restart](ParticleSystem& ps)
            {
                if (restart)
                {
                    ps.m_particles.clear();
                    ps.m_playing = false;
                    ps.m_paused = false;
                }
                // After a restart m_playing is false, so Play takes its start branch and zeroes
                // the clocks. Without restart, an effect in progress continues.
                if (!ps.m_playing)
                {
                    ps.Play(false);
                }
                ps.m_paused = false;
                float left = std::max(seconds, 0.0f);
                // Short steps keep motion and emission close to those of real frames: 0.04 s runs
                // as two steps of 1/60 s and one of about 0.0067 s.
                while (left > 0.0f)
                {
                    float dt = std::min(left, 1.0f / 60.0f);
                    ps.Step(dt);
                    left -= dt;
                }
                // A one-shot effect may have ended during the steps; it is then left unpaused, and
                // Update goes on ageing its particles.
                ps.m_paused = ps.m_playing;
            });
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_playing || !m_particles.empty())
    {
        return true;
    }
    if (!withChildren)
    {
        return false;
    }
    for (ParticleSystem* ps : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
    {
        if (ps != this && ps->IsAlive(false))
        {
            return true;
        }
    }
    return false;
}

void ParticleSystem::Update()
{
    if (!m_paused)
    {
        Step(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

void ParticleSystem::Emit(int count)
{
    // Works on a stopped effect too. A zero or negative count adds nothing, and what exceeds
    // maxParticles is dropped.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i)
    {
        Spawn();
    }
}

const Transform* ParticleSystem::SpaceTransform() const
{
    if (simulationSpace == SimulationSpace::Local)
    {
        return &GetTransform();
    }
    if (simulationSpace == SimulationSpace::Custom)
    {
        return customSimulationSpace.Get();
    }
    return nullptr;
}

void ParticleSystem::Spawn()
{
    Vector3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (shape)
    {
    case EmitShape::Sphere:
    case EmitShape::Hemisphere:
    {
        dir = OnUnitSphere();
        if (shape == EmitShape::Hemisphere)
        {
            dir.y = std::abs(dir.y);
        }
        pos = dir * radius * Value();
        break;
    }
    case EmitShape::Cone:
    {
        Vector2 disc = InsideUnitCircle();
        pos = Vector3(disc.x, 0.0f, disc.y) * radius;
        // The tilt grows towards the full angle at the rim: with 45 degrees, a point halfway out
        // leans about 26.6 degrees. The clamp stays below 90, where the tangent has no finite
        // value.
        float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = SafeNormalize(Vector3(disc.x * spread, 1.0f, disc.y * spread));
        break;
    }
    case EmitShape::Box: pos = Vector3(Range(-0.5f, 0.5f), Range(-0.5f, 0.5f), Range(-0.5f, 0.5f)) * boxSize; break;
    }
    Particle p;
    p.velocity = dir * Pick(startSpeed);
    // Emitted in the effect's local frame; carried into the simulation space.
    const Transform& self = GetTransform();
    Vector3 worldPos = self.TransformPoint(pos);
    Vector3 worldVel = self.TransformDirection(p.velocity);
    if (const Transform* space = SpaceTransform())
    {
        p.position = space->InverseTransformPoint(worldPos);
        p.velocity = space->InverseTransformDirection(worldVel);
    }
    else
    {
        p.position = worldPos;
        p.velocity = worldVel;
    }
    p.startColor = Color::Lerp(startColorA, startColorB, Value());
    p.startSize = Pick(startSize);
    // The floor keeps CurrentColor and CurrentSize from dividing by zero.
    p.lifetime = std::max(Pick(startLifetime), 0.01f);
    p.rotation = Range(0.0f, 360.0f);
    m_particles.push_back(p);
}

void ParticleSystem::Step(float dt)
{
    if (dt <= 0.0f)
    {
        return;
    }
    // Age and move the live particles.
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Velocities are stored in the simulation space, so world-down must be turned into it, or a
    // rotated effect would fall sideways.
    if (const Transform* space = SpaceTransform())
    {
        gravity = space->InverseTransformDirection(gravity);
    }
    for (Particle& p : m_particles)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission to free room under maxParticles, and particles emitted below
    // stay at age 0 until the next step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_playing || !m_emitting)
    {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed < startDelay)
    {
        return;
    }
    float cycleTime = std::max(duration, 0.01f);
    float before = m_time;
    m_time += dt;
    // Bursts due in this step, then the continuous rate.
    for (; m_nextBurst < bursts.size(); ++m_nextBurst)
    {
        // Stops at the first burst not yet due, so bursts must be listed in ascending time; one at
        // or past the cycle's end is not emitted.
        if (bursts[m_nextBurst].time > m_time || bursts[m_nextBurst].time >= cycleTime)
        {
            break;
        }
        if (bursts[m_nextBurst].time >= before || before == 0.0f)
        {
            Emit(bursts[m_nextBurst].count);
        }
    }
    // The fraction is carried over: 100 per second at 0.016 s owes 1.6, emits 1 and keeps 0.6; the
    // next step reaches 2.2 and emits 2. Particles refused by the cap aren't owed later.
    m_emitCarry += rateOverTime * dt;
    int n = static_cast<int>(m_emitCarry);
    m_emitCarry -= static_cast<float>(n);
    Emit(n);
    if (m_time >= cycleTime)
    {
        if (loop)
        {
            // Keeping the overshoot stops cycles from drifting: with a 2 s cycle, 2.01 becomes
            // 0.01.
            m_time = std::fmod(m_time, cycleTime);
            m_nextBurst = 0;
        }
        else
        {
            m_emitting = false;
            m_playing = false;
        }
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const
{
    const Transform* space = SpaceTransform();
    return space ? space->TransformPoint(p.position) : p.position;
}

Color ParticleSystem::CurrentColor(const Particle& p) const
{
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Mul(p.startColor, Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t));
}

float ParticleSystem::CurrentSize(const Particle& p) const
{
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

} // namespace engine
