// Owns the level environment: the level table by id, the level maps and obstacle lists read from
// their data files, the theme colour materials ("Materials/ThemeColors"), and the run generator
// that lays spline platforms end to end (a level template placed whole, or one platform at a time
// from a level map or the catalogue), ending with the finish and the multiplier staircase.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/content/EnvironmentDataFiles.h"
#include "game/content/ISplinePlatform.h"
#include "game/content/LevelMap.h"
#include "game/content/SplineJoint.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Material;
class Spline;
} // namespace engine

class PlatformV2;
class SplineHelper;

class EnvironmentManager : public QAV_Singleton<EnvironmentManager>, public IInitCallBack
{
public:
    /// Resource folder of the theme colour materials.
    static constexpr const char* EnvColorMaterialsPath = "Materials/ThemeColors";
    static constexpr int maxBlocksInQ = 10;
    /// Platforms of the multiplier staircase (the bonus platform tops it).
    static constexpr int kMultiplierSteps = 14;
    /// Length of a run platform along the run, for the finish position of a static run.
    static constexpr float kBlockLength = 80.0f;
    static constexpr const char* StartPlatformName = "PlatformClassic";
    static constexpr const char* FinishPlatformName = "PlatformFinish";
    static constexpr const char* MultPlatformName = "PlatformMult";
    static constexpr const char* BonusPlatformName = "PlatformMultBonus";
    static inline engine::Event<> onOriginReset;
    static inline engine::Event<> onNewGameSpeed;

    // Set up with the manager.
    /// The obstacle list file and the level map file (name and text); none set means none read.
    std::optional<DataTextAsset> ObstaclesDataXML;
    std::optional<DataTextAsset> FixedLevelsDataXML;
    LevelCollection DefaultLevels;
    /// The crowd's body height and the gap between stacked bodies: one multiplier step rises by
    /// ten times their sum.
    float bodyPartHeight = 0.08f;
    float verticalGap = 0.02f;
    /// Where the first platform of a dynamic run starts and how it is turned (the origin).
    SplineJoint runOrigin;

    // The data.
    std::map<std::int32_t, LevelData> LevelsDict;
    std::map<std::int32_t, std::vector<std::string>> ObstaclesForLevelDict;
    std::vector<std::string> AllObstaclesList;
    std::vector<std::shared_ptr<engine::Material>> themeMaterials;

    void Init(std::function<void()> callBack) override;

    /// Fills `themeMaterials` from the materials under EnvColorMaterialsPath (in path order).
    void LoadThemeMaterials();
    /// The level table from DefaultLevels (for a repeated id the first record wins).
    void LoadCustomLevels();
    /// Reads the level map file `levelData` (the maps are cleared first); logs and returns the
    /// messages. The game's flow does not read level maps: its levels are placed whole.
    DataFileMessages LoadLevelsData(const DataTextAsset& levelData);
    /// Reads ObstaclesDataXML, adding to the lists; logs and returns the messages.
    DataFileMessages ReadObstaclesData();

    /// The level map of level `id`, or null.
    const LevelMap* GetLevelMapForLevelID(std::int32_t id) const;
    const std::map<std::int32_t, LevelMap>& LevelsDataDict() const { return _LevelsDataDict; }

    // The run.
    /// Builds the static run of the current level: its template placed whole, then the finish and
    /// the staircase. The game's flow does not call it (the level manager places the levels).
    void StartEnvironmentGen();
    /// The same with the template object given (taken from the pool by the caller).
    void BuildStaticRun(engine::GameObject& levelTemplate);
    /// Starts the one-platform-per-frame generation (10 in its first round).
    void StartDynamicGen();
    void StopEnvGen();
    /// One step of the dynamic generation (a level map when set, else the catalogue).
    void DecideAndGenerateNextBlock();
    /// The dynamic run follows `map` (copied) instead of the catalogue; null clears it.
    void SetLevelMap(const LevelMap* map);
    /// Progress of the player towards the finish, 0..1 (1 once within 5 percent of it).
    float GetCurrLevelProgress();
    /// The same for a player at `playerPos`.
    float GetCurrLevelProgress(const engine::Vector3& playerPos);
    /// Registers a platform of a static run after `prevPlatform` (placed at its end joint unless
    /// `ignoreTransform`) and numbers it.
    void InitPlatformForStaticLevels(PlatformV2& platform, PlatformType type, PlatformV2* prevPlatform,
                                     bool ignoreTransform, bool generateGate = true);
    /// An obstacle is due: marks it shown and returns Obstacle.
    PlatformType GetSpecialBlockType();
    /// The bounds of the gap to the next special block at `level` (inclusive).
    static std::pair<int, int> SpecialBlockGapBounds(int level);

    SplineHelper* InitialSpline() const;
    PlatformV2* GetLastRegisteredPlatform() const;
    engine::GameObject* GetLastSpawnedBlock() const { return lastSpawnedBlock.Get(); }
    /// The multiplier platforms and the bonus platform placed so far, in order.
    const std::vector<engine::Ref<engine::GameObject>>& ScoreMultPlatforms() const { return m_scoreMults; }
    engine::Vector3 FinishPoint() const { return finishPoint; }
    bool FinishBlockShown() const { return finishBlockShown; }
    bool ScoreMultsGenerated() const { return scoreMultsGenerated; }
    int NextSpecialBlock() const { return nextSpecialBlock; }
    bool CanShowSpecialBlock() const { return canShowSpecialBlock; }
    float TraveledDistance() const { return m_CurrentTraveledDistance; }

    /// Game over: the run is reset (`resetBCol` is carried for callers; the reset is the same).
    void EndGame(bool resetBCol);
    /// A platform or block went back to the pool: off the queue's head, out of the map.
    void ReturnEnvBlock(engine::GameObject* obj);
    /// Forgets the run: queue, counters, flags; the obstacle sequence starts again.
    void ResetParams();
    /// Puts a placed platform at the back of the queue (the queue holds at most maxBlocksInQ).
    bool Enqueue(engine::GameObject* obj);
    bool QueueFull() const { return static_cast<int>(_envBlockQ.size()) >= maxBlocksInQ; }
    const std::deque<engine::Ref<engine::GameObject>>& Queue() const { return _envBlockQ; }
    bool IsMapped(const engine::GameObject* obj) const;

    int TotalBlkCount() const { return totalBlkCounter; }
    int BlkCount() const { return blkCounter; }

protected:
    engine::Routine GenerateScoreMults();
    engine::Routine EnvGenRoutine();
    /// Places a dynamic platform after the previous one and queues it.
    void InitPlatform(engine::GameObject* obj, PlatformType type, bool generateGate);
    /// Takes a template of the environment pool group by name; null with a message when missing.
    engine::GameObject* TakeBlock(const std::string& name);
    void ComputeSpecialBlockSchedule();
    void PlaceStartPlatform();

    std::map<std::int32_t, LevelMap> _LevelsDataDict;
    engine::Ref<engine::GameObject> _prevQObj;
    engine::Ref<PlatformV2> LastRegisteredPlatform;
    engine::Ref<engine::GameObject> currentBlock;
    engine::Ref<engine::GameObject> lastSpawnedBlock;
    engine::Ref<engine::GameObject> CurrLevelPrefab;
    engine::Ref<engine::GameObject> m_startPlatform;
    std::optional<LevelMap> currLevelMap;
    LevelData currLevelData;
    engine::Ref<SplineHelper> initialSpline;
    engine::Vector3 finishPoint{0, 0, 0};
    engine::Vector3 startPoint{0, 0, 0};
    float m_CurrentTraveledDistance = 0.0f;
    engine::RoutineHandle CRenvGen;
    engine::RoutineHandle m_scoreMultsRoutine;
    std::vector<engine::Ref<engine::GameObject>> m_scoreMults;
    std::deque<engine::Ref<engine::GameObject>> _envBlockQ;
    std::map<engine::ObjectHandle, engine::Ref<engine::GameObject>> _blkScriptsDict;
    std::int32_t blkCounter = 0;
    std::int32_t totalBlkCounter = 0;
    bool canGen = false;
    bool finishBlockShown = false;
    bool scoreMultsGenerated = false;
    bool canShowSpecialBlock = false;
    std::int32_t nextSpecialBlock = 0;
    bool osbtacleShown = false;
    bool reachedFinish = false;
    std::int32_t levelMapPlatformIterator = 0;
};
