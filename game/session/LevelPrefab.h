// The component on every level asset: where the starting crowd stands, where the rocket goes and
// which rocket, and a camera field of view the level may force. Init places the rocket and tells
// the level's surfaces and generators that the level is ready (onLevelInit).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine
{
class GameObject;
}

class LevelPrefab : public engine::Component
{
public:
    /// Raised when a level asset has been placed.
    static inline engine::Event<> onLevelInit;

    /// Where the starting crowd stands (none: the world origin).
    engine::Ref<engine::GameObject> InitPosition;
    /// Where the rocket goes.
    engine::Ref<engine::GameObject> FinalDestinationLocation;
    /// The rocket's prefab path.
    std::string FinalDestPrefab = "Prefabs/Rocket";
    /// The level number this asset serves (its level file's id).
    int LevelID = 0;
    /// The water theme this level forces (its position in the theme list); −1 keeps the level's own.
    int Theme = -1;
    /// A field of view for the main camera; 0 or less leaves the camera alone.
    float ForceCameraFOV = 0.0f;

    /// Places the rocket, raises onLevelInit, applies the field of view.
    void Init();
    /// Asks the crowd manager to place FinalDestPrefab at FinalDestinationLocation (none: an error, no rocket).
    void SpawnFinalDestination();
    /// World position of FinalDestinationLocation (the level's own position when it is missing).
    engine::Vector3 FinalDestinationPosition() const;
};
