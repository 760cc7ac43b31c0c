// A particle effect: emits by rate and bursts from a shape, moves particles with speed and
// gravity for their lifetime, and tints and sizes them over life. Simulated in Update (game
// time, or unscaled time when asked) whether or not anything draws; the renderer draws the
// live particles as camera-facing sprites. Play/Stop/Clear/Simulate reach child effects too
// unless told otherwise.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{

class Transform;

/// Which space the particles live in once emitted.
enum class SimulationSpace
{
    Local, ///< they move with the effect's object
    World, ///< they stay where they were emitted
    Custom ///< they move with customSimulationSpace
};

enum class EmitShape
{
    Sphere,     ///< from inside a sphere, outwards
    Hemisphere, ///< upper half of a sphere
    Cone,       ///< from a disc, within `angle` of local +Y
    Box         ///< from inside a box, along local +Y
};

/// How particle sprites look.
enum class ParticleSprite
{
    SoftCircle,
    Circle,
    Square
};

/// A random float between two bounds.
struct MinMax
{
    float min = 1.0f, max = 1.0f;
};

struct ParticleBurst
{
    float time = 0.0f; ///< seconds after the start of each cycle
    int count = 10;
};

struct Particle
{
    Vector3 position; ///< in the simulation space
    Vector3 velocity;
    Color startColor;
    float startSize = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;
};

class ParticleSystem : public Component
{
public:
    ~ParticleSystem() override;

    // Main settings.
    float duration = 2.0f; ///< seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f; ///< seconds before the first emission
    MinMax startLifetime{1.0f, 1.5f};
    MinMax startSpeed{2.0f, 4.0f};
    MinMax startSize{0.2f, 0.4f};
    Color startColorA = Color::White();
    Color startColorB = Color::White(); ///< each particle picks between A and B
    float gravityModifier = 0.0f;       ///< × 9.81 units/s² downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Ref<Transform> customSimulationSpace;
    int maxParticles = 1000;
    bool useUnscaledTime = false;

    // Emission.
    float rateOverTime = 10.0f; ///< particles per second
    std::vector<ParticleBurst> bursts;

    // Shape.
    EmitShape shape = EmitShape::Cone;
    float radius = 0.5f;
    float angle = 25.0f; ///< cone half angle, degrees
    Vector3 boxSize{1, 1, 1};

    // Over lifetime.
    Color colorOverLifetimeStart = Color::White(); ///< multiplies the start colour at birth...
    Color colorOverLifetimeEnd{1, 1, 1, 0};        ///< ...and at death (fades out by default)
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    // Drawing.
    ParticleSprite sprite = ParticleSprite::SoftCircle;
    bool additive = false;

    /// Starts (or resumes) emitting; with children, child effects start too.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Freezes the effect (no time passes) until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Advances by `seconds` at once (with `restart`, from the start); the effect is then paused
    /// until Play() resumes it.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    /// Emits `count` particles now.
    void Emit(int count);

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    /// True while playing or while particles are alive (with children).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// Seconds into the current cycle.
    float GetTime() const { return m_time; }

    /// World position of a particle.
    Vector3 WorldPosition(const Particle& p) const;
    /// A particle's colour and size now.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Every enabled effect on an active object.
    static const std::vector<ParticleSystem*>& All();

private:
    template <class F> void ForEach(bool withChildren, F&& f);
    void Step(float dt);
    void Spawn();
    const Transform* SpaceTransform() const;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_paused = false;
    bool m_emitting = false;
    float m_time = 0.0f;      ///< within the cycle
    float m_elapsed = 0.0f;   ///< since Play, including the delay
    float m_emitCarry = 0.0f; ///< fractional particles owed by the rate
    std::size_t m_nextBurst = 0;
};

} // namespace engine
