// Owns the crowd of a level: the live characters, their spawning (the starting circle, gate
// spawns one per frame) and removal, the gate arithmetic, the navigation surfaces rebuilt once a
// path is drawn, the rocket and its capacity, and the two ends of a level: the launch when every
// survivor has arrived or the rocket is full, and the loss when the last character is gone.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/crowd/GateType.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/UpgradeType.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class NavMeshSurface;
}
class CharacterController;
class FinalDestination;

class PathManager : public QAV_Singleton<PathManager>, public IInitCallBack
{
public:
    /// Raised for each arrival within the capacity, with the character's position.
    static inline engine::Event<engine::Vector3> onCharacterReachedDestination;
    /// Raised for each character that touches an obstacle, before it is removed.
    static inline engine::Event<engine::Vector3> onCharacterHitObstacle;

    /// Radius of the starting circle, world units.
    static constexpr float kStartCircleRadius = 1.5f;
    /// Seconds between a finished path and the navigation rebuild.
    static constexpr float kRebuildDelaySeconds = 0.25f;
    /// Seconds between the launch and the level's completion.
    static constexpr float kLevelFinishDelaySeconds = 3.0f;

    engine::Ref<engine::NavMeshSurface> nvs; ///< declared, not used
    /// Surfaces registered for the current level, in registration order.
    std::vector<engine::Ref<engine::NavMeshSurface>> navMeshes;
    /// Every character spawned in this level and not yet deleted (arrived ones included).
    std::vector<engine::Ref<CharacterController>> charactersList;
    engine::Vector3 m_destination{0.0f};
    engine::Ref<FinalDestination> m_destScript;
    int m_totalCharactersReachedDestination = 0;
    int m_finalDestCapacity = 0;

    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;
    /// Spawns the starting crowd on a circle round the level's start.
    void Init();

    engine::Vector3 Destination() const { return m_destination; }
    void Destination(engine::Vector3 value) { m_destination = value; }

    void RegisterNavMesh(engine::NavMeshSurface* surface);
    /// Rebuilds every registered surface 0.25 s from now, then runs `callback`.
    void RebuildNavMeshes(std::function<void()> callback);
    /// Places the rocket of `prefabPath` at `pos` and initialises it with the rocket capacity.
    void SpawnFinalDestination(const std::string& prefabPath, engine::Vector3 pos);
    void SpawnCharacterAtInit(engine::Vector3 offsetPos);
    /// Spawns `amt` characters at `pos`, one per frame, heading for the destination.
    void SpawnMultipleCharacters(int amt, engine::Vector3 pos);
    engine::GameObject* SpawnCharacter(engine::Vector3 pos, bool withTargetPos, engine::Vector3 targetPos);
    /// Removes the `amt` most recently added characters.
    void DeleteCharacters(int amt);
    void DeleteCharacter(CharacterController* cc);
    void AllCharactersDied();
    void CharacterRechedDestination(CharacterController* cc);
    void CharacterHitObstacle(CharacterController* cc);
    /// Launches the rocket and finishes the level 3 s later; once per level.
    void LaunchDestination();
    void ProcessGateEntered(GateType gtype, int val, engine::Vector3 pos);

    /// Characters in the list (arrived ones included).
    int CrowdCount() const { return static_cast<int>(charactersList.size()); }
    /// Characters still walking or standing (not arrived).
    int AliveCount() const;
    /// Gate spawns still to appear.
    int PendingSpawns() const { return m_pendingSpawns; }
    /// The last gate passage: its operation, and the crowd's length before it and once its
    /// spawns have all appeared (read by the play report right after the gate's event).
    struct GatePassage
    {
        GateType type = GateType::Addition;
        int amount = 0;
        int crowdBefore = 0;
        int crowdAfter = 0;
    };
    const GatePassage& LastGatePassage() const { return m_lastGate; }
    /// True once the rocket has launched in this level.
    bool HasLaunched() const { return m_launched; }

private:
    void LevelLoader_beforeLevelLoad(const std::string& levelid);
    void OnSceneLoaded(engine::Scene& scene);
    void IncrementalManager_onUpgrade(UpgradeType upgType);
    engine::Routine BuildNavMeshes(std::function<void()> onComplete);
    engine::Routine SpawnMultipleCharactersRoutine(int amt, engine::Vector3 pos);
    void ReturnCharacter(CharacterController* cc);
    void FollowCharacter(CharacterController* cc);

    GatePassage m_lastGate;
    bool m_launched = false;
    bool m_finished = false;
    int m_pendingSpawns = 0;
    engine::SubscriptionId m_beforeLoad = 0, m_sceneLoaded = 0, m_gate = 0, m_upgrade = 0;
};
