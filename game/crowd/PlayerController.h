// Turns one finger stroke into the crowd's route. A touch on the start platform begins a path;
// while the finger moves, points at least 0.25 apart are appended to a spline and a 3.5-wide road
// is extruded along it; the stroke ends on the first other platform it reaches, which sets the
// crowd's destination and has the walkable ground rebuilt. One path per level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

namespace engine
{
class Collider;
class GameObject;
class Spline;
class SplineMesh;
} // namespace engine

class PlayerController : public engine::Component, public IResetToDefaults
{
public:
    enum class PathState
    {
        NotStarted = 0,
        Started = 1,
        Ended = 2
    };

    static constexpr float pathWidth = 3.5f;
    static constexpr float pathPointGap = 0.25f;
    static constexpr int pathLodInterval = 15;
    /// Height marking "no ground under the finger".
    static constexpr float kNoGroundHeight = -999.0f;
    /// Ray length of the touch tests, world units.
    static constexpr float kRayDistance = 100.0f;
    /// Seconds between the start of play and the first touch that counts.
    static constexpr float kInputDelaySeconds = 0.25f;

    /// Raised when the first point of a new path has been written.
    static inline engine::Event<> onNewPathStarted;
    /// Raised once the ground was rebuilt for a finished path, with its end platform's position.
    static inline engine::Event<engine::Vector3> onDesitnationSet;

    engine::Ref<engine::GameObject> m_splinePath;
    engine::Ref<engine::Spline> m_spline;
    engine::Ref<engine::SplineMesh> m_pathMesh;
    bool m_gameStarted = false;
    int m_splinePointIndex = 0;
    engine::Vector3 m_currWorldTouchPos{0.0f};
    engine::Vector3 m_lastSplinePoint{0.0f};
    PathState m_pathState = PathState::NotStarted;
    engine::Ref<engine::Collider> m_startCol;
    engine::Vector3 m_navTarget{0.0f};

    /// At the origin with no rotation; no points written yet.
    void Init();
    /// Clears the path and waits for the next game start (every level load, and the pool's reset).
    void ResetToDefaults() override;
    void GameManager_onGameStart();
    void CreateNewSplinePoint(engine::Vector3 pos, float width);
    /// True when the two points lie at least 0.25 apart.
    static bool CanCreateSplinePoint(engine::Vector3 lastpos, engine::Vector3 currpos);
    /// The finger's projection on the ground (y = 0), or height −999 when the ray misses it.
    engine::Vector3 GetWorldPositionForMousePosition() const;
    /// The path reached its end platform: destination set, ground rebuilt, crowd sent.
    void NewPathCreated();
    void MoveToDestination();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TouchDown();
    void Drag();
    engine::SubscriptionId m_gameStart = 0, m_beforeLoad = 0;
};
