/*
 * Builds the platforms of a run in one of two ways. StartEnvironmentGen takes a ready-made level
 * template and chains its platforms in one go, while StartDynamicGen runs a coroutine that adds
 * platforms one by one as the queue has room. Both join each platform's spline to the one before,
 * add a finish platform and then start GenerateScoreMults for the platforms behind it. They share
 * the block counters, the finish flags and LastRegisteredPlatform, which ResetParams clears
 * between runs.
 */
#include "game/content/EnvironmentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/spline/Spline.h"
#include "game/content/PlatformManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SpecialPlatformsManager.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/MultiplierPlatform.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

#include <algorithm>

// Completion comes last because it runs the callback, which can then rely on the materials and
// level records being loaded.
void EnvironmentManager::Init(std::function<void()> callBack)
{
    LoadThemeMaterials();
    LoadCustomLevels();
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void EnvironmentManager::LoadThemeMaterials()
{
    themeMaterials.clear();
    for (const std::string& path : engine::Resources::ListPaths(std::string(EnvColorMaterialsPath) + "/"))
    {
        if (auto material = engine::Resources::Load<engine::Material>(path))
        {
            themeMaterials.push_back(std::move(material));
        }
    }
}

void EnvironmentManager::LoadCustomLevels()
{
    LevelsDict.clear();
    for (const LevelData& level : DefaultLevels.LevelsList)
    {
        // try_emplace keeps the first record when two share a LevelID.
        LevelsDict.try_emplace(level.LevelID, level);
    }
}

// Replaces all level maps, so pointers from GetLevelMapForLevelID are no longer valid afterwards.
// The copy made by SetLevelMap is not affected.
DataFileMessages EnvironmentManager::LoadLevelsData(const DataTextAsset& levelData)
{
    DataFileMessages messages = EnvironmentDataFiles::ReadLevelMaps(levelData.text, levelData.name, _LevelsDataDict);
    messages.Log();
    return messages;
}

DataFileMessages EnvironmentManager::ReadObstaclesData()
{
    if (!ObstaclesDataXML)
    {
        return {};
    }
    // ReadObstacles adds to what it is given, so the current lists are moved in and moved back
    // after the read. They return even when the read stops at a fault, with the levels read before
    // it.
    ObstacleLists lists{std::move(ObstaclesForLevelDict), std::move(AllObstaclesList)};
    DataFileMessages messages =
        EnvironmentDataFiles::ReadObstacles(ObstaclesDataXML->text, ObstaclesDataXML->name, lists);
    ObstaclesForLevelDict = std::move(lists.ObstaclesForLevelDict);
    AllObstaclesList = std::move(lists.AllObstaclesList);
    messages.Log();
    return messages;
}

// The pointer leads into the map itself; null means that no map was read for this id.
const LevelMap* EnvironmentManager::GetLevelMapForLevelID(std::int32_t id) const
{
    auto it = _LevelsDataDict.find(id);
    return it == _LevelsDataDict.end() ? nullptr : &it->second;
}

void EnvironmentManager::EndGame(bool resetBCol)
{
    (void)resetBCol;
    // Both routines stop before the reset. A multiplier routine still running would go on adding
    // platforms to the cleared state, with no previous platform to join them to.
    StopEnvGen();
    if (m_scoreMultsRoutine.IsValid())
    {
        StopRoutine(m_scoreMultsRoutine);
        m_scoreMultsRoutine = {};
    }
    ResetParams();
}

// EnvBlock calls this when it is reset. The queue gives up the block only if it is at the front,
// and that frees the slot the generator waits for; the map entry goes in either case.
void EnvironmentManager::ReturnEnvBlock(engine::GameObject* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    if (!_envBlockQ.empty() && _envBlockQ.front() == obj)
    {
        _envBlockQ.pop_front();
    }
    _blkScriptsDict.erase(obj->GetHandle());
}

// Queue and map are filled together, and a refused block enters neither. The generator tests
// QueueFull before it takes a block.
bool EnvironmentManager::Enqueue(engine::GameObject* obj)
{
    if (obj == nullptr || QueueFull())
    {
        return false;
    }
    _envBlockQ.emplace_back(obj);
    _blkScriptsDict[obj->GetHandle()] = engine::Ref<engine::GameObject>(obj);
    return true;
}

bool EnvironmentManager::IsMapped(const engine::GameObject* obj) const
{
    return obj != nullptr && _blkScriptsDict.count(obj->GetHandle()) != 0;
}

// Forgets the run without returning its objects to the pool. It does not stop routines, though
// clearing canGen ends the loop in EnvGenRoutine at its next check. The level map set by
// SetLevelMap stays, and its iterator goes back to the first placement.
void EnvironmentManager::ResetParams()
{
    _envBlockQ.clear();
    _blkScriptsDict.clear();
    canGen = false;
    blkCounter = 0;
    totalBlkCounter = 0;
    finishBlockShown = false;
    scoreMultsGenerated = false;
    canShowSpecialBlock = false;
    nextSpecialBlock = 0;
    osbtacleShown = false;
    reachedFinish = false;
    levelMapPlatformIterator = 0;
    CurrLevelPrefab = nullptr;
    _prevQObj = nullptr;
    LastRegisteredPlatform = nullptr;
    currentBlock = lastSpawnedBlock = nullptr;
    initialSpline = nullptr;
    m_scoreMults.clear();
    m_CurrentTraveledDistance = 0.0f;
    finishPoint = startPoint = {0.0f, 0.0f, 0.0f};
    if (SpecialPlatformsManager::isCreated())
    {
        SpecialPlatformsManager::Instance()->ResetParams();
    }
}

// ---- The run -------------------------------------------------------------------------------

SplineHelper* EnvironmentManager::InitialSpline() const { return initialSpline.Get(); }

// Null means the pool had no such block; the error is already logged, so callers only need to skip
// it.
engine::GameObject* EnvironmentManager::TakeBlock(const std::string& name)
{
    engine::GameObject* obj = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, name);
    if (obj == nullptr)
    {
        engine::Log::Error("EnvironmentManager: the pool has no environment block \"" + name + "\"");
    }
    return obj;
}

// The gap shrinks linearly from level 2 to level 20 and the casts cut off fractions: 6 to 10 at
// level 2, 4 to 8 at level 11 (4.5 becomes 4), 3 to 6 from level 20 on.
std::pair<int, int> EnvironmentManager::SpecialBlockGapBounds(int level)
{
    const float t = std::clamp((static_cast<float>(level) - 2.0f) / 18.0f, 0.0f, 1.0f);
    return {static_cast<int>(6.0f + (3.0f - 6.0f) * t), static_cast<int>(10.0f + (6.0f - 10.0f) * t)};
}

void EnvironmentManager::ComputeSpecialBlockSchedule()
{
    osbtacleShown = false;
    if (CurrentGame::level == 1 || CurrentGame::isBonusLevel)
    {
        canShowSpecialBlock = false;
        return;
    }
    canShowSpecialBlock = true;
    const auto [lo, hi] = SpecialBlockGapBounds(CurrentGame::level);
    // Counted from the current block: on level 2 with no block placed yet, the draw starts at 6
    // and is meant to reach 10, hence the hi + 1.
    nextSpecialBlock = blkCounter + engine::Random::Range(lo, hi + 1);
}

PlatformType EnvironmentManager::GetSpecialBlockType()
{
    osbtacleShown = true;
    return PlatformType::Obstacle;
}

// Callers set initialSpline and position the first platform beforehand, because the start platform
// takes its pose from that spline's start joint. Without a spline it stays at this object's
// origin.
void EnvironmentManager::PlaceStartPlatform()
{
    engine::GameObject* start = TakeBlock(StartPlatformName);
    if (start == nullptr)
    {
        return;
    }
    start->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    start->GetTransform().SetLocalPosition({0, 0, 0});
    start->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    if (initialSpline)
    {
        // Behind the run's first platform, wherever the run starts.
        const SplineJoint first = initialSpline->GetStartJointRaw();
        // The half turn about y makes the start platform point away from the run.
        start->GetTransform().SetPositionAndRotation(
            first.Position, first.Rotation * engine::QuaternionFromEuler({0.0f, 180.0f, 0.0f}));
    }
    m_startPlatform = start;
}

// Numbers a platform, joins it to prevPlatform and records it as the latest. With ignoreTransform
// the platform keeps the place it has in its template; otherwise it moves to the end joint of the
// previous one, or to a default joint when there is none. Platforms set up here do not enter the
// block queue.
void EnvironmentManager::InitPlatformForStaticLevels(PlatformV2& platform, PlatformType type, PlatformV2* prevPlatform,
                                                     bool ignoreTransform, bool generateGate)
{
    SplineHelper* prevSpline = prevPlatform != nullptr ? prevPlatform->GetMainSpline() : nullptr;
    if (!ignoreTransform)
    {
        const SplineJoint at = prevPlatform != nullptr ? prevPlatform->GetEnd() : SplineJoint{};
        platform.GetGameObject().GetTransform().SetPositionAndRotation(at.Position, at.Rotation);
    }
    // Raised before the details are filled, so the first platform is number 1.
    ++blkCounter;
    ++totalBlkCounter;
    SplinePlatformDetails details;
    details.platformNumber = blkCounter;
    details.platformType = type;
    details.prevSpline = prevSpline;
    details.generateGate = generateGate;
    details.dontReturnToPool = true;
    platform.Initialize(details);
    if (prevPlatform != nullptr)
    {
        // The link runs both ways: this platform got prevSpline through its details, and the
        // previous one now learns its successor.
        prevPlatform->SetNextSplne(platform.GetMainSpline());
    }
    LastRegisteredPlatform = &platform;
    currentBlock = lastSpawnedBlock = &platform.GetGameObject();
    if (type == PlatformType::Finish)
    {
        finishPoint = platform.GetGameObject().GetTransform().GetPosition();
    }
}

// Finds the level's record, or draws one to repeat when the level has none, and builds its
// template. Each failure is logged and returns before BuildStaticRun, so the counters and flags
// stay as they were.
void EnvironmentManager::StartEnvironmentGen()
{
    auto record = LevelsDict.find(CurrentGame::level);
    if (record == LevelsDict.end())
    {
        const int count = static_cast<int>(DefaultLevels.LevelsList.size());
        // With no records, or a first repeatable level at or beyond the count, there is no range
        // to draw from.
        if (count == 0 || DefaultLevels.RepeatLevelsFrom >= count)
        {
            engine::Log::Error("EnvironmentManager: no level record for level " + std::to_string(CurrentGame::level) +
                               " and no levels to repeat; no run is built");
            return;
        }
        // Seeded with the level number, so a level without a record repeats the same one on every
        // attempt.
        engine::Random::InitState(static_cast<std::uint32_t>(CurrentGame::level));
        record = LevelsDict.find(engine::Random::Range(DefaultLevels.RepeatLevelsFrom, count));
        if (record == LevelsDict.end())
        {
            engine::Log::Error("EnvironmentManager: the repeated level drawn for level " +
                               std::to_string(CurrentGame::level) + " has no record; no run is built");
            return;
        }
    }
    currLevelData = record->second;
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(currLevelData.LevelPrefab);
    engine::GameObject* levelTemplate =
        prefab != nullptr ? ObjectPool::Instance()->GetItemFromPool(prefab->Asset()) : nullptr;
    if (levelTemplate == nullptr)
    {
        engine::Log::Error("EnvironmentManager: the level template \"" + currLevelData.LevelPrefab +
                           "\" is not in the pool; no run is built");
        return;
    }
    BuildStaticRun(*levelTemplate);
}

void EnvironmentManager::BuildStaticRun(engine::GameObject& levelTemplate)
{
    // The order matters: the old generator stops first, and canGen is set after ResetParams, which
    // would clear it again.
    StopEnvGen();
    ResetParams();
    canGen = true;
    ComputeSpecialBlockSchedule();
    // An estimate from the planned block count, replaced by the finish platform's real position
    // once that is placed.
    finishPoint = {0.0f, 0.0f, static_cast<float>(CurrentGame::totalBlks) * kBlockLength};
    startPoint = {0.0f, 0.0f, 0.0f};

    CurrLevelPrefab = &levelTemplate;
    // The platforms keep their places within the template, so the template has to stand at the
    // origin before any joint is read.
    levelTemplate.GetTransform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    PlatformV2* prev = nullptr;
    // The platforms are chained in the order in which the search returns them, so that order has
    // to match their order along the track.
    for (PlatformV2* platform : levelTemplate.GetComponentsInChildren<PlatformV2>())
    {
        if (prev == nullptr)
        {
            initialSpline = platform->GetMainSpline();
            PlaceStartPlatform();
        }
        InitPlatformForStaticLevels(*platform, PlatformType::Normal, prev, true);
        prev = platform;
    }
    if (engine::GameObject* finish = TakeBlock(FinishPlatformName))
    {
        if (auto* platform = finish->GetComponent<PlatformV2>())
        {
            finish->GetTransform().SetParent(&GetGameObject().GetTransform());
            InitPlatformForStaticLevels(*platform, PlatformType::Finish, LastRegisteredPlatform.Get(), false);
        }
    }
    finishBlockShown = true;
    m_scoreMultsRoutine = StartRoutine(GenerateScoreMults());
    scoreMultsGenerated = true;
    // Taken before the multiplier routine adds anything, as that waits a frame first: 12 template
    // platforms and a finish give 13.
    CurrentGame::totalBlks = totalBlkCounter;
}

// Adds the multiplier platforms behind the finish and ends with the bonus platform. Each one is
// joined to LastRegisteredPlatform, so the finish has to be registered before the routine starts.
engine::Routine EnvironmentManager::GenerateScoreMults()
{
    const float step = bodyPartHeight + verticalGap;
    float height = 0.0f;
    for (int i = 1; i <= kMultiplierSteps; ++i)
    {
        co_await engine::NextFrame{}; // one platform a frame, from the frame after the start
        // Grows by ten steps per platform: with a step of 0.5 the heights are 4.9, 9.9, 14.9 and
        // so on.
        height = step * static_cast<float>(i) * 10.0f - 0.1f;
        engine::GameObject* obj = TakeBlock(MultPlatformName);
        auto* platform = obj != nullptr ? obj->GetComponent<PlatformV2>() : nullptr;
        if (platform == nullptr)
        {
            // A missing platform leaves a gap in the series only; the later ones keep the height
            // and number of their own index.
            continue;
        }
        obj->GetTransform().SetParent(&GetGameObject().GetTransform());
        InitPlatformForStaticLevels(*platform, PlatformType::Normal, LastRegisteredPlatform.Get(), false, false);
        if (auto* mult = obj->GetComponent<MultiplierPlatform>())
        {
            // The colour moves from green towards red, and the last step is fully red.
            const float t = static_cast<float>(i) / static_cast<float>(kMultiplierSteps);
            mult->Init({18.0f, height, 15.0f, i + 1,
                        engine::Color::Lerp(engine::Color::Green(), engine::Color::Red(), t), false});
        }
        m_scoreMults.emplace_back(obj);
    }
    if (engine::GameObject* obj = TakeBlock(BonusPlatformName))
    {
        if (auto* mult = obj->GetComponent<MultiplierPlatform>())
        {
            // Reuses the height of the last step, which is why height is declared outside the
            // loop.
            mult->Init({18.0f, height, 120.0f, 15, engine::Color(0.0f, 1.0f, 1.0f, 1.0f), true});
        }
        if (auto* platform = obj->GetComponent<PlatformV2>())
        {
            obj->GetTransform().SetParent(&GetGameObject().GetTransform());
            InitPlatformForStaticLevels(*platform, PlatformType::Normal, LastRegisteredPlatform.Get(), false, false);
            m_scoreMults.emplace_back(obj);
        }
    }
}

// Starts generation without clearing the state of an earlier run. EndGame has to come first, or a
// scoreMultsGenerated flag still set makes every generation step return at once.
void EnvironmentManager::StartDynamicGen()
{
    StopEnvGen();
    canGen = true;
    startPoint = runOrigin.Position;
    ComputeSpecialBlockSchedule();
    CRenvGen = StartRoutine(EnvGenRoutine());
}

// Clearing the handle makes repeated calls harmless. canGen is left alone.
void EnvironmentManager::StopEnvGen()
{
    if (CRenvGen.IsValid())
    {
        StopRoutine(CRenvGen);
        CRenvGen = {};
    }
}

engine::Routine EnvironmentManager::EnvGenRoutine()
{
    while (canGen)
    {
        // The first pass tries to fill the queue at once so that there is track ahead of the
        // player; after that one block at most is added per frame. While the queue is full, or
        // once the multipliers have started, a step does nothing.
        if (blkCounter == 0)
        {
            for (int i = 0; i < maxBlocksInQ; ++i)
            {
                DecideAndGenerateNextBlock();
            }
        }
        else
        {
            DecideAndGenerateNextBlock();
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

void EnvironmentManager::SetLevelMap(const LevelMap* map)
{
    // Copies the map, so it outlives a reload of the level data. Null goes back to platforms drawn
    // by PlatformManager.
    currLevelMap = map != nullptr ? std::optional<LevelMap>(*map) : std::nullopt;
}

// Places the next block: first the map's placements or the drawn platforms, then the finish, and
// on the step after that it starts the multipliers. A map of 5 platforms sets totalBlks to 6:
// steps 1 to 5 place them, step 6 the finish, step 7 starts the routine. Without a map and with
// totalBlks at 10, ten platforms are drawn and the finish is number 11.
void EnvironmentManager::DecideAndGenerateNextBlock()
{
    if (QueueFull() || scoreMultsGenerated)
    {
        return;
    }
    engine::GameObject* obj = nullptr;
    PlatformType type = PlatformType::Normal;
    bool gate = false;
    // A level map lists the platforms before the finish; the finish is the run's last block.
    const bool fromMap = currLevelMap.has_value();
    if (fromMap)
    {
        CurrentGame::totalBlks = static_cast<std::int32_t>(currLevelMap->platforms.size()) + 1;
    }
    if (fromMap && levelMapPlatformIterator < static_cast<int>(currLevelMap->platforms.size()))
    {
        const PlatformPrefabData& placement =
            currLevelMap->platforms[static_cast<std::size_t>(levelMapPlatformIterator++)];
        // Counted before the pool is asked, so a placement that fails still uses up its number.
        ++blkCounter;
        ++totalBlkCounter;
        obj = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, placement.prefabName);
        if (obj == nullptr)
        {
            engine::Log::Error("EnvironmentManager: level map placement " + std::to_string(levelMapPlatformIterator) +
                               " names \"" + placement.prefabName +
                               "\", which the pool does not have; the fallback platform is placed");
            const PlatformData& fallback = PlatformManager::Instance()->m_fallbackPlatformData;
            obj = fallback.prefabs.empty() ? nullptr : TakeBlock(fallback.prefabs.front().prefab.name);
        }
    }
    else if (!fromMap && blkCounter < CurrentGame::totalBlks)
    {
        ++blkCounter;
        ++totalBlkCounter;
        // GetPlatform hands the block back through obj and its kind as the result.
        type = PlatformManager::Instance()->GetPlatform(obj);
        gate = true;
    }
    else if (finishBlockShown)
    {
        m_scoreMultsRoutine = StartRoutine(GenerateScoreMults());
        scoreMultsGenerated = true;
        return;
    }
    else
    {
        ++blkCounter;
        ++totalBlkCounter;
        finishBlockShown = true;
        obj = TakeBlock(FinishPlatformName);
        type = PlatformType::Finish;
    }
    if (obj == nullptr)
    {
        return; // already reported; the numbering moves on so the run still reaches its finish
    }
    InitPlatform(obj, type, gate);
    if (type == PlatformType::Finish)
    {
        // Read after InitPlatform, which is what moves the block to its place on the track.
        finishPoint = obj->GetTransform().GetPosition();
    }
}

// The counterpart of InitPlatformForStaticLevels for generated runs. It expects blkCounter to be
// raised already, joins the block to _prevQObj, and puts it in the queue.
void EnvironmentManager::InitPlatform(engine::GameObject* obj, PlatformType type, bool generateGate)
{
    auto* platform = obj->GetComponent<PlatformV2>();
    if (platform == nullptr)
    {
        engine::Log::Error("EnvironmentManager: \"" + obj->GetName() + "\" is not a spline platform");
        ObjectPool::Instance()->ReturnItemToPool(obj);
        return;
    }
    obj->GetTransform().SetParent(&GetGameObject().GetTransform());
    currentBlock = lastSpawnedBlock = obj;
    SplinePlatformDetails details;
    PlatformV2* prev = _prevQObj ? _prevQObj->GetComponent<PlatformV2>() : nullptr;
    if (prev != nullptr)
    {
        prev->SetNextSplne(platform->GetMainSpline());
        details.prevSpline = prev->GetMainSpline();
    }
    details.platformNumber = blkCounter;
    details.platformType = type;
    details.generateGate = generateGate;
    details.setDirty = type == PlatformType::Normal && CurrentGame::isBossLevel;
    // Passed platforms go back to the pool, so the queue makes room for the platforms ahead.
    details.dontReturnToPool = true;
    // The first block starts at runOrigin, each later one at the end joint of its predecessor. The
    // pose is set before Initialize runs.
    const SplineJoint at = prev != nullptr ? prev->GetEnd() : runOrigin;
    obj->GetTransform().SetPositionAndRotation(at.Position, at.Rotation);
    platform->Initialize(details);
    // Adds up the lengths of the platforms placed so far, not the way the player has covered.
    m_CurrentTraveledDistance += platform->GetLength();
    Enqueue(obj);
    _prevQObj = obj;
    LastRegisteredPlatform = platform;
    // The start platform has to wait for the first block, whose spline is in position only now.
    if (details.platformNumber == 1 && !initialSpline)
    {
        initialSpline = platform->GetMainSpline();
        PlaceStartPlatform();
    }
}

float EnvironmentManager::GetCurrLevelProgress()
{
    if (!GameManager::isCreated() || !GameManager::Instance()->LocalPlayer)
    {
        return reachedFinish ? 1.0f : 0.0f;
    }
    return GetCurrLevelProgress(GameManager::Instance()->LocalPlayer->GetTransform().GetPosition());
}

// Measures the straight line to the finish, not the way along the curves. With the start at z 0
// and the finish at z 200, a player at 100 gets 0.5, and one at -20 gets -0.1, since the result is
// not clamped.
float EnvironmentManager::GetCurrLevelProgress(const engine::Vector3& playerPos)
{
    if (reachedFinish)
    {
        return 1.0f;
    }
    const float total = glm::length(finishPoint - startPoint);
    if (total <= 0.0f)
    {
        return 0.0f; // no finish placed: nothing to measure against
    }
    // The player's height is replaced by that of the finish, so jumps do not change the progress.
    // Sideways distance still counts.
    const engine::Vector3 level{playerPos.x, finishPoint.y, playerPos.z};
    const float progress = 1.0f - glm::length(finishPoint - level) / total;
    // Latches near the end: at 191 of 200 this call returns 0.955, and later calls return 1 until
    // ResetParams, even if the player moves back.
    if (progress > 0.95f)
    {
        reachedFinish = true;
    }
    return progress;
}

// Null after ResetParams, until the next platform is set up.
PlatformV2* EnvironmentManager::GetLastRegisteredPlatform() const { return LastRegisteredPlatform.Get(); }
