// One designed level as its level file describes it: plain structs, one per element of the level
// format, with the format's defaults. Filled and checked by LevelFileReader; the level prefabs
// are built from it. Positions are world units on the ground plane (x right, z away from the player).
#pragma once

#include "game/crowd/ConnectablePlatformType.h"
#include "game/crowd/GateType.h"
#include "game/crowd/TransformManipulatorSettings.h"
#include "game/framework/PickupType.h"

#include <optional>
#include <string>
#include <vector>

/// A point on the ground (y = 0).
struct LevelPoint
{
    float x = 0.0f;
    float z = 0.0f;
    bool operator==(const LevelPoint&) const = default;
};

/// <Platform>: a platform whose pivot is the centre of its top (at y = 0).
struct PlatformDefinition
{
    ConnectablePlatformType kind = ConnectablePlatformType::Start;
    float x = 0.0f, z = 0.0f;
    float width = 8.0f;    ///< along x before rotation
    float length = 8.0f;   ///< along z before rotation
    float height = 1.0f;   ///< downwards from y = 0
    float rotation = 0.0f; ///< degrees about y
    /// True when `p` lies on the platform's top (its edges included).
    bool Contains(LevelPoint p) const;
};

/// <Destination>: where the final destination stands and which prefab it is.
struct DestinationDefinition
{
    float x = 0.0f, z = 0.0f;
    std::string prefab = "Rocket";
};

/// <Gate>: a gate across the ground.
struct GateDefinition
{
    GateType type = GateType::Addition;
    int amount = 0;
    float x = 0.0f, z = 0.0f;
    float width = 5.0f;
    float rotation = 0.0f; ///< degrees about y
};

/// The two obstacle shapes.
enum class ObstacleShape
{
    Box,
    Cylinder
};

/// <Obstacle>: a trigger volume that knocks characters out, moved by the manipulator settings.
struct ObstacleDefinition
{
    ObstacleShape shape = ObstacleShape::Box;
    float x = 0.0f, y = 0.75f, z = 0.0f;
    float sx = 1.0f, sy = 1.5f, sz = 1.0f;
    float rotation = 0.0f; ///< degrees about y
    bool stretch = false;  ///< its height follows the local player's (DynamicObstacle)
    TransformManipulatorSettings manipulator;
};

/// <Pickup>: one pickup.
struct PickupDefinition
{
    PickupType type = PickupType::Cash;
    int amount = 1;
    float x = 0.0f, y = 0.75f, z = 0.0f;
    bool text = false; ///< show "+amount" when taken
};

/// <PickupRow>: layers of pickups evenly spaced along a spline through its points.
struct PickupRowDefinition
{
    PickupType type = PickupType::Gem;
    int amount = 1;
    int countInLayer = 5;
    int layers = 1;
    float verticalGap = 0.0f;
    int onlyAfterLevel = 0;
    std::vector<LevelPoint> points;
};

/// <PickupGenerator>: a row of pickups with a spawn chance.
struct PickupGeneratorDefinition
{
    PickupType type = PickupType::Gem;
    int minCount = 1, maxCount = 1;
    PickupAmount amount = PickupAmount::Small;
    int probability = 100; ///< percent
    float x = 0.0f, z = 0.0f;
};

/// <Letter>: a floating letter named by its character.
struct LetterDefinition
{
    char letter = 'A';
    float x = 0.0f, z = 0.0f;
};

/// One level file.
struct LevelDefinition
{
    std::string file; ///< where it was read from (for messages)
    int id = 0;       ///< the LevelID, 1 or more
    float fov = 0.0f; ///< camera field of view; 0 leaves the camera alone
    int theme = -1;   ///< water theme index; -1 picks it by level
    LevelPoint start; ///< where the starting crowd stands
    std::vector<PlatformDefinition> platforms;
    DestinationDefinition destination;
    std::vector<GateDefinition> gates;
    std::vector<ObstacleDefinition> obstacles;
    std::vector<PickupDefinition> pickups;
    std::vector<PickupRowDefinition> pickupRows;
    std::vector<PickupGeneratorDefinition> pickupGenerators;
    std::vector<LetterDefinition> letters;
    std::vector<LevelPoint> tutorial;  ///< the tutorial path (may be empty)
    std::vector<LevelPoint> route;     ///< the stroke that wins the level
    std::vector<std::string> warnings; ///< what the reader ignored

    /// The platform of `kind` (the first one), or null.
    const PlatformDefinition* FindPlatform(ConnectablePlatformType kind) const;
};
