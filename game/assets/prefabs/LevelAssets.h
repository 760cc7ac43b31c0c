// Builds level assets in code: a level root carrying its LevelPrefab (start, destination, field of
// view) and the pieces placed on it — platforms with their collider, role, walkable surface and
// look; gates; obstacles (trigger volumes that knock characters out). Registers a level as a
// pooled prefab under "Levels/Level_<id>".
#pragma once

#include "engine/core/Math.h"
#include "game/crowd/ConnectablePlatform.h"
#include "game/crowd/GateType.h"
#include "game/crowd/TransformManipulatorSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine
class Gate;
struct PickupGeneratorDefinition;
struct PickupRowDefinition;
class LevelPrefab;
class ObjectPool;

namespace LevelAssets
{
/// The prefab path of level `id`.
std::string PrefabPath(int id);
/// Makes `root` a level asset: tag, pool settings, its LevelPrefab with the start and destination
/// markers placed (ground points, y = 0).
LevelPrefab& MakeLevelRoot(engine::GameObject& root, int id, engine::Vector3 start, engine::Vector3 destination,
                           float forceFov, const std::string& rocketPrefab);
/// A platform whose top (its pivot) lies at `top`, `width` along x, `length` along z, `height`
/// downwards, turned `rotation` degrees about y.
engine::GameObject* AddPlatform(engine::Transform& level, ConnectablePlatformType kind, engine::Vector3 top,
                                float width, float length, float height, float rotation);
/// A gate standing across the ground at `pos`, `width` wide.
Gate* AddGate(engine::Transform& level, GateType type, int amount, engine::Vector3 pos, float width, float rotation);
/// An obstacle (a box, or a cylinder of diameter size.x) centred at `pos`.
engine::GameObject* AddObstacle(engine::Transform& level, bool cylinder, engine::Vector3 pos, engine::Vector3 size,
                                float rotation);
/// Gives `obstacle` its motion: a QAV_TransformManipulator with `motion`; the trigger kinds also get
/// the box that starts them (the obstacle's footprint grown by kTriggerMargin on every side, from
/// the ground to above a character's head) and the free fall a body, kinematic until it fires.
void AddMotion(engine::GameObject& obstacle, const TransformManipulatorSettings& motion);
/// How far ahead of an obstacle of a trigger kind the crowd starts its motion, world units.
inline constexpr float kTriggerMargin = 2.0f;
/// Height at which pickups float above the ground, world units.
inline constexpr float kPickupHeight = 0.75f;
/// A PickupGeneratorSplined laying `row` out along a curve through its points (at pickup height).
engine::GameObject* AddPickupRow(engine::Transform& level, const PickupRowDefinition& row);
/// A PickupGenerator for `generator`, at pickup height.
engine::GameObject* AddPickupGenerator(engine::Transform& level, const PickupGeneratorDefinition& generator);
/// Registers `build` as the level asset of `id` and adds it to the pool.
void RegisterLevel(ObjectPool& pool, int id, std::function<void(engine::GameObject&)> build);

/// One level to install at start-up: its id and the builder of its asset.
struct LevelEntry
{
    int id = 0;
    std::function<void(engine::GameObject&)> build;
};
/// The levels the next start-up of this engine run installs, in list order (the runtime fills it
/// from the level files; tests put their own levels here before booting).
std::vector<LevelEntry>& Catalog();
} // namespace LevelAssets
