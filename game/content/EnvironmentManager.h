// Owns the level environment's data: the level table by id, the level maps and obstacle lists
// read from their data files, and the theme colour materials ("Materials/ThemeColors"). Also the
// run bookkeeping every game over resets (EndGame) and that returning platforms report to.
#pragma once

#include "engine/core/GameObject.h"
#include "game/content/EnvironmentDataFiles.h"
#include "game/content/LevelMap.h"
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
}

class EnvironmentManager : public QAV_Singleton<EnvironmentManager>, public IInitCallBack
{
public:
    /// Resource folder of the theme colour materials.
    static constexpr const char* EnvColorMaterialsPath = "Materials/ThemeColors";
    static constexpr int maxBlocksInQ = 10;

    // Set up with the manager.
    /// The obstacle list file and the level map file (name and text); none set means none read.
    std::optional<DataTextAsset> ObstaclesDataXML;
    std::optional<DataTextAsset> FixedLevelsDataXML;
    LevelCollection DefaultLevels;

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
    std::map<std::int32_t, LevelMap> _LevelsDataDict;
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
