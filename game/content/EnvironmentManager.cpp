#include "game/content/EnvironmentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "game/content/SpecialPlatformsManager.h"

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
        LevelsDict.try_emplace(level.LevelID, level);
    }
}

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
    ObstacleLists lists{std::move(ObstaclesForLevelDict), std::move(AllObstaclesList)};
    DataFileMessages messages =
        EnvironmentDataFiles::ReadObstacles(ObstaclesDataXML->text, ObstaclesDataXML->name, lists);
    ObstaclesForLevelDict = std::move(lists.ObstaclesForLevelDict);
    AllObstaclesList = std::move(lists.AllObstaclesList);
    messages.Log();
    return messages;
}

const LevelMap* EnvironmentManager::GetLevelMapForLevelID(std::int32_t id) const
{
    auto it = _LevelsDataDict.find(id);
    return it == _LevelsDataDict.end() ? nullptr : &it->second;
}

void EnvironmentManager::EndGame(bool resetBCol)
{
    (void)resetBCol;
    canGen = false;
    ResetParams();
}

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
    if (SpecialPlatformsManager::isCreated())
    {
        SpecialPlatformsManager::Instance()->ResetParams();
    }
}
