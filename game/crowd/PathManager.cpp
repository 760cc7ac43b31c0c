/*
 * Runs a level's crowd from the first spawn to the launch or the loss. Gates, arrivals and
 * obstacle hits change charactersList and the arrival count; comparing those two with each other
 * and with the capacity decides the launch, and an empty list decides the loss. An arrived
 * character returns to the pool but keeps its list entry, which is what makes the comparison work.
 * Gate spawns and navigation rebuilds run as routines, the level's finish as a tween on this
 * object, and the handler before a level load stops them all.
 */
#include "game/crowd/PathManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrationManager.h"
#include "game/crowd/CameraFollow.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/FinalDestination.h"
#include "game/crowd/Gate.h"
#include "game/crowd/IncrementalManager.h"
#include "game/framework/GameLevels.h"
#include "game/framework/GameTags.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/LevelPrefab.h"
#include "game/session/ScoringSystem.h"

#include <algorithm>

using namespace engine;

void PathManager::Init(std::function<void()> callBack)
{
    m_beforeLoad =
        LevelLoader::beforeLevelLoad.Subscribe([this](const std::string& id) { LevelLoader_beforeLevelLoad(id); });
    m_sceneLoaded = SceneManager::SceneLoaded().Subscribe([this](Scene& scene) { OnSceneLoaded(scene); });
    m_gate = Gate::onGateEntered.Subscribe([this](GateType t, int v, Vector3 p) { ProcessGateEntered(t, v, p); });
    m_upgrade = IncrementalManager::onUpgradeType.Subscribe([this](UpgradeType u) { IncrementalManager_onUpgrade(u); });
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void PathManager::OnDestroy()
{
    // The four handlers capture this object, so none may stay subscribed after it is destroyed.
    LevelLoader::beforeLevelLoad.Unsubscribe(m_beforeLoad);
    SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded);
    Gate::onGateEntered.Unsubscribe(m_gate);
    IncrementalManager::onUpgradeType.Unsubscribe(m_upgrade);
}

void PathManager::Init()
{
    const int n = IncrementalManager::Instance()->GetCurrentCharactersStart();
    for (const QAV_Point& p : QAV_Utilities::GetPointsOnACircle(n, kStartCircleRadius))
    {
        // The circle is flat: a point's y becomes z on the ground, and the level's start position
        // is added later.
        SpawnCharacterAtInit({p.x, 0.0f, p.y});
    }
}

int PathManager::AliveCount() const
{
    // Arrivals beyond the capacity are counted but still stand in the level, hence the cap. With
    // 10 listed, 7 arrived and a capacity of 5, the result is 5.
    return static_cast<int>(charactersList.size()) - std::min(m_totalCharactersReachedDestination, m_finalDestCapacity);
}

void PathManager::RegisterNavMesh(NavMeshSurface* surface)
{
    if (surface == nullptr)
    {
        Log::Warning("NAV MESH NULL CANT ADD");
        return;
    }
    for (const auto& r : navMeshes)
    {
        // A surface registered twice would be built twice in each rebuild.
        if (r.Get() == surface)
        {
            return;
        }
    }
    navMeshes.emplace_back(surface);
    Log::Info("Added navmesh");
}

void PathManager::RebuildNavMeshes(std::function<void()> callback)
{
    Log::Info("Rebuilding navmeshes");
    StartRoutine(BuildNavMeshes(std::move(callback)));
}

Routine PathManager::BuildNavMeshes(std::function<void()> onComplete)
{
    // A level load during this wait stops the routine, and then the callback does not run.
    co_await WaitForSeconds{kRebuildDelaySeconds};
    for (const auto& surface : navMeshes)
    {
        if (surface)
        {
            surface->BuildNavMesh();
        }
    }
    if (onComplete)
    {
        onComplete();
    }
}

void PathManager::SpawnFinalDestination(const std::string& prefabPath, Vector3 pos)
{
    const Prefab* prefab = Resources::LoadPrefab(prefabPath);
    if (prefab == nullptr)
    {
        Log::Error("PathManager: no destination prefab at '" + prefabPath + "'");
        return;
    }
    GameObject* obj = ObjectPool::Instance()->GetItemFromPool(prefab->Asset());
    if (obj == nullptr)
    {
        return;
    }
    obj->GetTransform().SetPosition(pos);
    obj->GetTransform().SetEulerAngles(Vector3(0.0f));
    m_destScript = obj->GetComponent<FinalDestination>();
    if (m_destScript)
    {
        // Takes the same figure as m_finalDestCapacity, so the rocket and the launch rule agree.
        m_destScript->Init(IncrementalManager::Instance()->GetRocketCapacity());
    }
}

void PathManager::SpawnCharacterAtInit(Vector3 offsetPos)
{
    Vector3 base(0.0f);
    LevelPrefab* level = LevelManager::Instance()->CurrLevelScript();
    if (level != nullptr && level->InitPosition)
    {
        base = level->InitPosition->GetTransform().GetPosition();
    }
    // Height comes from the start object alone; the offset's y is ignored. Without a level or a
    // start object the base is the world origin.
    SpawnCharacter({offsetPos.x + base.x, base.y, offsetPos.z + base.z}, false, Vector3(0.0f));
}

void PathManager::FollowCharacter(CharacterController* cc)
{
    CameraFollow::target() = cc ? &cc->GetGameObject() : nullptr;
}

GameObject* PathManager::SpawnCharacter(Vector3 pos, bool withTargetPos, Vector3 targetPos)
{
    GameObject* obj = ObjectPool::Instance()->GetItemFromPool(GameTags::Player, "PlayerCharacter");
    if (obj == nullptr)
    {
        return nullptr;
    }
    // Callers often pass one position for many characters; the scatter of up to 0.5 in x and 0.25
    // in z keeps them from stacking on one spot.
    const float dx = Random::Range(-0.5f, 0.5f);
    const float dz = Random::Range(-0.25f, 0.25f);
    obj->GetTransform().SetPosition({pos.x + dx, pos.y, pos.z + dz});
    auto* cc = obj->GetComponent<CharacterController>();
    if (cc == nullptr)
    {
        Log::Error("PathManager: the \"PlayerCharacter\" object has no CharacterController");
        return obj;
    }
    if (withTargetPos)
    {
        cc->Init(targetPos);
    }
    else
    {
        cc->Init();
    }
    // New characters go to the back. DeleteCharacters removes from there, while DeleteCharacter
    // turns the camera to the front, so the order matters.
    charactersList.emplace_back(cc);
    if (charactersList.size() == 1)
    {
        FollowCharacter(cc);
    }
    return obj;
}

void PathManager::SpawnMultipleCharacters(int amt, Vector3 pos)
{
    // A gate of "times 1" asks for 0 and lands here, as does any negative amount.
    if (amt <= 0)
    {
        return;
    }
    // Counted up front, then lowered as each spawn is attempted, so PendingSpawns covers the
    // frames in between.
    m_pendingSpawns += amt;
    StartRoutine(SpawnMultipleCharactersRoutine(amt, pos));
}

Routine PathManager::SpawnMultipleCharactersRoutine(int amt, Vector3 pos)
{
    GameObject* last = nullptr;
    for (int i = 0; i < amt; ++i)
    {
        // The destination is read anew each frame, so a change during the spawning applies to the
        // characters still to come.
        last = SpawnCharacter(pos, true, m_destination);
        m_pendingSpawns -= 1;
        co_await NextFrame{};
    }
    if (last != nullptr)
    {
        // The camera moves once, to the newest character, after the whole batch is out.
        CameraFollow::target() = last;
    }
}

void PathManager::ReturnCharacter(CharacterController* cc)
{
    GameObject& obj = cc->GetGameObject();
    // Arrived characters are already in the pool but still listed, so a later removal or level
    // reset can reach them again; this check prevents a second return.
    if (!ObjectPool::Instance()->IsInFreeSet(&obj))
    {
        ObjectPool::Instance()->ReturnItemToPool(&obj);
    }
}

void PathManager::DeleteCharacters(int amt)
{
    // Stops at an empty list, so an amount larger than the crowd removes everyone.
    for (int i = 0; i < amt && !charactersList.empty(); ++i)
    {
        if (CharacterController* cc = charactersList.back().Get())
        {
            ReturnCharacter(cc);
        }
        charactersList.pop_back();
    }
    if (charactersList.empty())
    {
        AllCharactersDied();
    }
}

void PathManager::DeleteCharacter(CharacterController* cc)
{
    auto it = std::find_if(charactersList.begin(), charactersList.end(), [cc](const auto& r) { return r.Get() == cc; });
    // A character that is no longer listed is ignored, so a repeated report of the same removal
    // has no effect.
    if (it == charactersList.end())
    {
        return;
    }
    ReturnCharacter(cc);
    charactersList.erase(it);
    if (charactersList.empty())
    {
        FollowCharacter(nullptr);
        AllCharactersDied();
    }
    else if (m_totalCharactersReachedDestination == 0)
    {
        // The removed character may have been the camera's target. Once someone has arrived the
        // camera is left where it is.
        FollowCharacter(charactersList.front().Get());
    }
}

void PathManager::AllCharactersDied()
{
    // Once the rocket has launched the level is won; a crowd emptied afterwards does not lose it.
    if (m_launched || m_finished)
    {
        return;
    }
    // Set first, so that the loss is reported once per level.
    m_finished = true;
    GameManager::Instance()->EndGame(false);
}

// Counts an arrival and, within the capacity, pays for it and launches when the crowd or the
// rocket is complete. With 3 listed and a capacity of 5 the third arrival launches; with 10 listed
// the fifth does, and the sixth is counted without event or cash. Each character must be reported
// once, since its list entry stays and would be counted again.
void PathManager::CharacterRechedDestination(CharacterController* cc)
{
    auto it = std::find_if(charactersList.begin(), charactersList.end(), [cc](const auto& r) { return r.Get() == cc; });
    if (it == charactersList.end())
    {
        return;
    }
    const int r = ++m_totalCharactersReachedDestination;
    if (r > m_finalDestCapacity)
    {
        return;
    }
    onCharacterReachedDestination.Raise(cc->GetTransform().GetPosition());
    ReturnCharacter(cc);
    ScoringSystem::Instance()->IncreaseScore(IncrementalManager::Instance()->GetCurrentEarnings(), true, false);
    VibrationManager::Instance()->HapticVibrate(HapticTypes::MediumImpact, true);
    AudioManager::Instance()->PlayFrequentFXClip("BlockStop2", 1.0f, 1.0f, false);
    if (r == static_cast<int>(charactersList.size()) || r == m_finalDestCapacity)
    {
        LaunchDestination();
    }
}

void PathManager::CharacterHitObstacle(CharacterController* cc)
{
    // Raised before the removal, while the character still stands where it was hit.
    onCharacterHitObstacle.Raise(cc->GetTransform().GetPosition());
    DeleteCharacter(cc);
    VibrationManager::Instance()->HapticVibrate(HapticTypes::Failure, true);
    // Losing the last walker can complete the crowd: with 5 listed and 4 arrived, a hit on the
    // fifth leaves 4 of 4 and launches. The test above 0 keeps an emptied crowd without arrivals,
    // 0 of 0, from launching.
    if (m_totalCharactersReachedDestination > 0 &&
        m_totalCharactersReachedDestination == static_cast<int>(charactersList.size()))
    {
        LaunchDestination();
    }
}

void PathManager::LaunchDestination()
{
    // Late arrivals beyond the capacity can meet the launch rule again: one launch per level.
    if (m_launched)
    {
        return;
    }
    m_launched = true;
    if (m_destScript)
    {
        m_destScript->Launch();
    }
    VibrationManager::Instance()->Vibrate();
    // Tied to this object so that a level load within the delay cancels it through KillTweensOf.
    Tweens::DelayedCall(kLevelFinishDelaySeconds, [] { GameManager::Instance()->LevelFinished(); })
        .SetTarget(&GetGameObject());
}

void PathManager::ProcessGateEntered(GateType gtype, int val, Vector3 pos)
{
    const int n = static_cast<int>(charactersList.size());
    // Recorded before the change, because the list grows only one character per frame and its
    // length right after the gate would be too small.
    m_lastGate = {gtype, val, n, n};
    switch (gtype)
    {
    case GateType::Addition:
        m_lastGate.crowdAfter = n + std::max(val, 0);
        SpawnMultipleCharacters(val, pos);
        VibrationManager::Instance()->HapticVibrate(HapticTypes::Success, false);
        break;
    case GateType::Multiplication:
        // A crowd of 4 through "times 3" gains 4 * 2 = 8 and ends at 12.
        m_lastGate.crowdAfter = n + std::max(n * (val - 1), 0);
        SpawnMultipleCharacters(n * (val - 1), pos);
        VibrationManager::Instance()->HapticVibrate(HapticTypes::Success, false);
        break;
    case GateType::Subtraction:
        // Clamped like the removal itself: 5 minus 8 gives 0.
        m_lastGate.crowdAfter = std::max(n - std::max(val, 0), 0);
        DeleteCharacters(val);
        VibrationManager::Instance()->HapticVibrate(HapticTypes::Failure, false);
        break;
    case GateType::Division:
        m_lastGate.crowdAfter = n - (val == 0 ? 0 : n / val);
        DeleteCharacters(val == 0 ? 0 : n / val);
        VibrationManager::Instance()->HapticVibrate(HapticTypes::Failure, false);
        break;
    }
}

void PathManager::OnSceneLoaded(Scene& scene)
{
    if (scene.GetName() == ToString(GameLevels::MainLevel))
    {
        m_finalDestCapacity = IncrementalManager::Instance()->GetRocketCapacity();
    }
}

void PathManager::LevelLoader_beforeLevelLoad(const std::string& levelid)
{
    (void)levelid;
    navMeshes.clear();
    m_totalCharactersReachedDestination = 0;
    for (const auto& r : charactersList)
    {
        if (CharacterController* cc = r.Get())
        {
            // The list still holds arrived characters, which ReturnCharacter skips if they are in
            // the pool.
            ReturnCharacter(cc);
        }
    }
    charactersList.clear();
    m_launched = false;
    m_finished = false;
    m_pendingSpawns = 0;
    // Ends gate spawns in progress, which would otherwise add characters to the next level.
    StopAllRoutines();
    Tweens::KillTweensOf(&GetGameObject());
}

void PathManager::IncrementalManager_onUpgrade(UpgradeType upgType)
{
    switch (upgType)
    {
    case UpgradeType::RocketCapacity:
        // Updates the launch rule as well as the rocket's own figure; changing one alone would let
        // them disagree.
        m_finalDestCapacity = IncrementalManager::Instance()->GetRocketCapacity();
        if (m_destScript)
        {
            m_destScript->UpdateCapacity(m_finalDestCapacity);
        }
        break;
    // One more character joins at the start's centre; the existing circle is not laid out again.
    case UpgradeType::CharactersStart: SpawnCharacterAtInit(Vector3(0.0f)); break;
    // Nothing to refresh, since each arrival reads the current earnings.
    case UpgradeType::Earnings: break;
    }
}
