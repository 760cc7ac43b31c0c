#include "game/session/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameLevels.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/progress/GameDataManager.h"

namespace Log = engine::Log;
using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

void LevelManager::Init(std::function<void()> callBack)
{
    m_sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe([this](engine::Scene& scene)
                                                                  { SceneManager_sceneLoaded(scene); });
    LoadData();
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void LevelManager::OnDestroy()
{
    if (m_sceneLoaded != 0)
    {
        engine::SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded);
        m_sceneLoaded = 0;
    }
}

void LevelManager::LoadData()
{
    LevelsDict.clear();
    for (const std::shared_ptr<LevelData>& data : LevelsList)
    {
        if (!data)
        {
            continue;
        }
        if (!LevelsDict.emplace(data->LevelID, data).second)
        {
            Log::Warning("LevelManager: a second level with id " + std::to_string(data->LevelID) + " (" +
                         data->LevelPrefab + ") is left out; the first one (" + LevelsDict[data->LevelID]->LevelPrefab +
                         ") is used");
        }
    }
}

void LevelManager::SceneManager_sceneLoaded(engine::Scene& scene)
{
    Log::Info("Main scene loaded: spawing:");
    if (scene.GetName() != ToString(GameLevels::MainLevel))
    {
        return;
    }
    std::shared_ptr<PlayerData> player = GameDataManager::Instance()->GetPlayerData();
    std::shared_ptr<LevelData> chosen;
    if (auto it = LevelsDict.find(player->Level); it != LevelsDict.end())
    {
        levelLoadedRandomly = false;
        chosen = it->second;
    }
    else
    {
        levelLoadedRandomly = true;
        if (GetInt(FirstRepeatKey, 0) == 0)
        {
            Log::Info("First time repeat, shuffling");
            ShuffleAllAvailableLevels();
            SetInt(FirstRepeatKey, 1);
        }
        chosen = GetARandomRepeatedLevel();
    }
    if (!chosen)
    {
        Log::Error("LevelManager: the level list is empty; no level can be shown");
        return;
    }
    SpawnLevelPrefab(chosen->LevelPrefab);
}

void LevelManager::ShuffleAllAvailableLevels()
{
    QAV_Utilities::ShuffleList(LevelsList);
    std::vector<int32_t> ids;
    for (const std::shared_ptr<LevelData>& data : LevelsList)
    {
        if (data)
        {
            ids.push_back(data->LevelID);
        }
    }
    GameDataManager* gameData = GameDataManager::Instance();
    std::shared_ptr<PlayerData> player = gameData->GetPlayerData();
    player->availableLevelIDS = std::move(ids);
    gameData->SetPlayerData(player);
    levelIterator = 0;
    SetInt(LevelIteratorKey, 0);
}

std::shared_ptr<LevelData> LevelManager::GetARandomRepeatedLevel()
{
    if (LevelsDict.empty())
    {
        return nullptr;
    }
    levelIterator = GetInt(LevelIteratorKey, 0);
    if (levelIterator < 0)
    {
        Log::Error("Level Iterator is negative. Should not happen. falling back to 0");
        levelIterator = 0;
        SetInt(LevelIteratorKey, 0);
    }
    const auto order = [] { return GameDataManager::Instance()->GetPlayerData()->availableLevelIDS; };
    std::optional<std::vector<int32_t>> ids = order();
    if (!ids || levelIterator >= static_cast<int32_t>(ids->size()))
    {
        Log::Info("Nth repeat with level iterator, shuffling");
        ShuffleAllAvailableLevels();
        ids = order();
    }
    auto it = LevelsDict.find((*ids)[static_cast<size_t>(levelIterator)]);
    if (it == LevelsDict.end())
    {
        // The stored order names a level that is no longer in the list (a level file was removed):
        // a fresh order of the levels there are.
        Log::Warning("LevelManager: the repeat order names level " + std::to_string((*ids)[size_t(levelIterator)]) +
                     ", which is not in the level list; shuffling a new order");
        ShuffleAllAvailableLevels();
        ids = order();
        it = LevelsDict.find((*ids)[0]);
    }
    return it->second;
}

void LevelManager::SpawnLevelPrefab(const std::string& prefabPath)
{
    Log::Info("Spawning level prefab");
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(prefabPath);
    if (!prefab)
    {
        Log::Error("LevelManager: no level asset at \"" + prefabPath + "\"");
        return;
    }
    engine::GameObject* level = ObjectPool::Instance()->GetItemFromPool(prefab->Asset());
    if (!level)
    {
        Log::Error("LevelManager: the pool has no level asset \"" + prefabPath + "\"");
        return;
    }
    level->GetTransform().SetPosition(engine::Vec3::Zero);
    level->GetTransform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    currLevelScript = level->GetComponent<LevelPrefab>();
    if (!currLevelScript)
    {
        Log::Error("LevelManager: the level asset \"" + prefabPath + "\" has no LevelPrefab");
        return;
    }
    currLevelScript->Init();
    PathManager::Instance()->Init();
}

void LevelManager::LevelFinished()
{
    if (levelLoadedRandomly)
    {
        ++levelIterator;
        SetInt(LevelIteratorKey, levelIterator);
    }
}

void LevelManager::ReloadLevel()
{
    if (levelLoadedRandomly)
    {
        if (levelIterator > 0)
        {
            --levelIterator;
        }
        SetInt(LevelIteratorKey, levelIterator);
    }
}
