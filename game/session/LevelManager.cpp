/*
 * Runs from scene load to a placed level. Init builds a lookup from the level list and subscribes
 * to scene loads; each load of the main scene then looks up the saved level number, or takes an
 * entry from the stored repeat order, and spawns its prefab. LevelFinished and ReloadLevel only
 * move the stored position, so their effect shows at the next main scene load.
 */
#include "game/session/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/framework/GameLevels.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/progress/GameDataManager.h"
#include "game/session/ISessionPlay.h"
#include "game/session/LevelPrefab.h"

using namespace engine;

// The subscription and the lookup are both in place before CompleteInit runs the callback, so a
// scene loaded from that callback is already handled.
void LevelManager::Init(std::function<void()> callBack)
{
    m_sceneLoaded = SceneManager::SceneLoaded().Subscribe([this](Scene& scene) { SceneManager_sceneLoaded(scene); });
    LoadData();
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

// The handler captures this, so it must not outlive the manager.
void LevelManager::OnDestroy() { SceneManager::SceneLoaded().Unsubscribe(m_sceneLoaded); }

// The map holds copies of the entries. Shuffling LevelsList later therefore neither disturbs the
// map nor the pointers handed out into it; only another LoadData, which clears the map, ends their
// validity.
void LevelManager::LoadData()
{
    LevelsDict.clear();
    for (const LevelData& data : LevelsList)
    {
        if (auto [it, added] = LevelsDict.emplace(data.LevelID, data); !added) // the first entry with an id wins
        {
            Log::Warning("LevelManager: a second level with id " + std::to_string(data.LevelID) + " (" +
                         data.LevelPrefab + ") is left out; the first one (" + it->second.LevelPrefab + ") is used");
        }
    }
}

void LevelManager::SceneManager_sceneLoaded(Scene& scene)
{
    Log::Info("Main scene loaded: spawing:");
    if (scene.GetName() != ToString(GameLevels::MainLevel))
    {
        return;
    }
    if (LevelsList.empty())
    {
        Log::Error("LevelManager: the level list is empty; there is no level to show");
        return;
    }
    const int level = GameDataManager::Instance()->GetPlayerData()->Level;
    const LevelData* chosen = nullptr;
    // With ids 1 to 20, a saved level of 20 is found here, while 21 goes to the repeat branch.
    if (auto it = LevelsDict.find(level); it != LevelsDict.end())
    {
        levelLoadedRandomly = false;
        chosen = &it->second;
    }
    else
    {
        levelLoadedRandomly = true;
        // The stored flag makes this shuffle happen once, on the first repeat ever; after a
        // restart the saved order and position are continued.
        if (PlayerPrefs::GetInt(FirstRepeatKey, 0) == 0)
        {
            Log::Info("First time repeat, shuffling");
            ShuffleAllAvailableLevels();
            PlayerPrefs::SetInt(FirstRepeatKey, 1);
        }
        chosen = GetARandomRepeatedLevel();
    }
    if (chosen != nullptr)
    {
        SpawnLevelPrefab(chosen->LevelPrefab);
    }
}

// Replaces the saved order and resets the position in memory and in the preferences together,
// since an old position would point into the wrong order. An id listed twice in LevelsList also
// appears twice in the order, and both resolve to the same map entry.
void LevelManager::ShuffleAllAvailableLevels()
{
    QAV_Utilities::ShuffleList(LevelsList);
    std::vector<int32_t> ids;
    ids.reserve(LevelsList.size());
    for (const LevelData& data : LevelsList)
    {
        ids.push_back(data.LevelID);
    }
    auto player = GameDataManager::Instance()->GetPlayerData();
    player->availableLevelIDS = ids;
    GameDataManager::Instance()->SetPlayerData(player);
    levelIterator = 0;
    PlayerPrefs::SetInt(LevelIteratorKey, 0);
}

// Needs a LevelsList that is not empty, which the scene handler checks first. The returned pointer
// is into LevelsDict and is null only if even a fresh order starts with an id the map lacks.
const LevelData* LevelManager::GetARandomRepeatedLevel()
{
    levelIterator = PlayerPrefs::GetInt(LevelIteratorKey, 0);
    if (levelIterator < 0)
    {
        Log::Error("Level Iterator is negative. Should not happen. falling back to 0");
        levelIterator = 0;
        PlayerPrefs::SetInt(LevelIteratorKey, 0);
    }
    auto player = GameDataManager::Instance()->GetPlayerData();
    // Captures player by reference and yields null when no order was ever saved, which is handled
    // like a used-up order.
    const auto order = [&]() -> const std::vector<int32_t>*
    { return player->availableLevelIDS ? &*player->availableLevelIDS : nullptr; };
    // With 5 levels the positions are 0 to 4; a stored 5 reshuffles and starts again at 0.
    if (order() == nullptr || levelIterator >= static_cast<int>(order()->size()))
    {
        Log::Info("Nth repeat with level iterator, shuffling");
        ShuffleAllAvailableLevels();
        player = GameDataManager::Instance()->GetPlayerData();
    }
    // The stored order may name a level that no longer exists (a level file was removed): the
    // order is made again from the levels there are.
    auto it = LevelsDict.find((*player->availableLevelIDS)[static_cast<std::size_t>(levelIterator)]);
    if (it == LevelsDict.end())
    {
        Log::Warning("LevelManager: the repeat order names a level that does not exist; shuffling again");
        ShuffleAllAvailableLevels();
        player = GameDataManager::Instance()->GetPlayerData();
        // The shuffle has just reset the position, so the first id is the one to play.
        it = LevelsDict.find((*player->availableLevelIDS)[0]);
    }
    return it == LevelsDict.end() ? nullptr : &it->second;
}

void LevelManager::SpawnLevelPrefab(const std::string& prefabPath)
{
    Log::Info("Spawning level prefab");
    const Prefab* prefab = Resources::LoadPrefab(prefabPath);
    if (prefab == nullptr)
    {
        return;
    }
    GameObject* level = ObjectPool::Instance()->GetItemFromPool(prefab->Asset());
    if (level == nullptr)
    {
        return;
    }
    // Set at every spawn, so the placing does not depend on the transform the pooled object
    // arrives with.
    level->GetTransform().SetPosition(Vector3(0.0f));
    level->GetTransform().SetLocalEulerAngles(Vector3(0.0f));
    currLevelScript = level->GetComponent<LevelPrefab>();
    if (currLevelScript)
    {
        // Runs before the crowd is spawned, so the destination and the onLevelInit listeners come
        // first.
        currLevelScript->Init();
    }
    if (ISessionPlay* play = ISessionPlay::Current())
    {
        play->SpawnStartingCrowd();
    }
}

// May step past the end of the order; the next GetARandomRepeatedLevel notices and reshuffles.
void LevelManager::LevelFinished()
{
    if (levelLoadedRandomly)
    {
        levelIterator += 1;
        PlayerPrefs::SetInt(LevelIteratorKey, levelIterator);
    }
}

// Undoes the step of LevelFinished: a repeat played at position 3 leaves 4 after the win, and this
// returns to 3.
void LevelManager::ReloadLevel()
{
    if (levelLoadedRandomly)
    {
        if (levelIterator > 0)
        {
            levelIterator -= 1;
        }
        PlayerPrefs::SetInt(LevelIteratorKey, levelIterator);
    }
}
