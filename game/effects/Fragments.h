// Gem fragments: a pooled burst of small pieces (the object's children, each with a renderer and
// a rigid body) that scatter under physics for a second, then fly to the world point under the
// top-right screen corner, vanish one by one as they arrive, and return the object to the pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class Transform;
} // namespace engine

class Fragments : public engine::Component
{
public:
    static constexpr float kScatterSeconds = 1.0f;
    static constexpr float kMinFlightSeconds = 0.75f;
    static constexpr float kMaxFlightSeconds = 1.0f;
    /// Radius of the sphere the pieces start on, world units.
    static constexpr float kSpread = 0.25f;

    /// Pieces that have reached the corner (state).
    int fragTweenCompleteCount = 0;
    /// The object itself and all its children.
    std::vector<engine::Ref<engine::Transform>> fragments;

    /// Collects the pieces and puts each child at a random point of the start sphere.
    void GeneratePoints();
    /// Starts the burst from the object's current place.
    void Initialize();
    /// Where the pieces fly: under the top-right corner of the screen, on the main camera's near
    /// plane (the object's own place when there is no camera).
    engine::Vector3 CornerPoint() const;

    void Awake() override;
    void OnDisable() override;

private:
    void FlyToCorner();
    void Arrived(engine::Transform& piece);
    /// Each child's start point, so a reused burst starts from the object again.
    std::vector<engine::Vector3> m_startPoints;
};
