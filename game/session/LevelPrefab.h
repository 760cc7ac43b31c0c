// The component on every level asset: where the starting crowd stands, where the final
// destination goes and which one it is, and a field of view to force. Its Init places the
// destination through the crowd manager and announces the level with onLevelInit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

class LevelPrefab : public engine::Component
{
public:
    /// Raised when a level asset has been placed.
    static inline engine::Event<> onLevelInit;

    /// Where the starting crowd stands; may be null (the world origin is used then).
    engine::Ref<engine::GameObject> InitPosition;
    /// Where the final destination goes.
    engine::Ref<engine::GameObject> FinalDestinationLocation;
    /// The final destination to take from the pool (a prefab resource path).
    std::string FinalDestPrefab = "Prefabs/Rocket";
    /// A field of view for the main camera; 0 or less leaves the camera alone.
    float ForceCameraFOV = 0.0f;

    /// Places the final destination, raises onLevelInit, then forces the camera's field of view.
    void Init();
    /// Asks the crowd manager to place FinalDestPrefab at FinalDestinationLocation.
    void SpawnFinalDestination();
    /// World position of FinalDestinationLocation (the level's own position when it is missing).
    engine::Vector3 FinalDestinationPosition() const;
};
