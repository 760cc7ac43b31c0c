// Steers the demo crowd: every figure walks to a random point of its area, keeps its distance
// from its neighbours, rests a moment (idling, sometimes dancing) and walks on. It sets the
// figures' "Walk", "IdleBlend" and "Dance" animator parameters as the game's characters do.
// Simple steering for a showcase; it is not the game's navigation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Animator;
class Transform;
} // namespace engine

class DemoCrowdDirector : public engine::Component
{
public:
    engine::Vector2 areaMin{-6, -6}; ///< x, z of the walkable rectangle
    engine::Vector2 areaMax{6, 10};
    float speed = 2.6f;       ///< units per second
    float separation = 0.75f; ///< preferred distance between figures

    /// Adds a figure (its root transform, which carries the Animator) to the crowd.
    void Add(engine::GameObject* figure);
    int Count() const { return static_cast<int>(m_agents.size()); }
    /// A digest of every figure's position and rotation, bit for bit (equal runs give equal digests).
    std::uint64_t Fingerprint() const;

    void Update() override;

private:
    struct Agent
    {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Animator> animator;
        engine::Vector3 target{0, 0, 0};
        engine::Vector3 velocity{0, 0, 0};
        float rest = 0.0f; ///< seconds left resting; 0 while walking
        float speedScale = 1.0f;
        bool walking = false;
    };
    engine::Vector3 RandomPoint();

    std::vector<Agent> m_agents;
    struct Slot
    {
        float x, y, z; ///< the figure's position as the frame began
        int index;     ///< into m_agents
    };
    std::vector<int> m_cellStart, m_cellFill; ///< each cell's first slot (one more entry: the end)
    std::vector<int> m_agentCell;             ///< each figure's cell, -1 for a figure gone
    std::vector<Slot> m_slots;                ///< figures sorted by cell
    engine::RandomStream m_random{20240611};
};
