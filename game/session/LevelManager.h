// Decides which level asset each load of the main scene shows: the level whose id is the saved
// level while there is one (the designed levels, in order), then every level in a shuffled repeat
// order kept in the save data ("availableLevelIDS") with its position in the preference store
// ("LevelIterator"). It takes the level asset from the pool, places and initialises it, and has the
// starting crowd spawned. It never advances the saved level (the game manager does).
#pragma once

#include "engine/core/Event.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/session/LevelData.h"
#include "game/session/LevelPrefab.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Scene;
}

class LevelManager : public QAV_Singleton<LevelManager>, public IInitCallBack
{
public:
    /// Preference keys.
    static constexpr const char* FirstRepeatKey = "FirstRepeat";
    static constexpr const char* LevelIteratorKey = "LevelIterator";

    /// Every level, set up with the manager; shuffled in place by the repeat phase.
    std::vector<std::shared_ptr<LevelData>> LevelsList;
    /// Set up with the manager; no behaviour.
    std::shared_ptr<LevelData> FallbackLevelData;
    /// The level asset in play.
    engine::Ref<LevelPrefab> currLevelScript;
    /// Level id → entry, built at start-up (the first entry with an id wins).
    std::map<int32_t, std::shared_ptr<LevelData>> LevelsDict;
    /// Position in the shuffled repeat order.
    int32_t levelIterator = 0;
    /// True when the level in play is a repeat.
    bool levelLoadedRandomly = false;

    /// Follows scene loads, builds LevelsDict, then calls back and unregisters.
    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;

    /// The level asset in play (null before the first level).
    LevelPrefab* CurrLevelScript() const { return currLevelScript.Get(); }
    /// A won level: a repeat moves the iterator on by one.
    void LevelFinished();
    /// Replay after a win: a repeat moves the iterator back by one (not below 0).
    void ReloadLevel();
    /// Shuffles LevelsList, stores its ids as the player's availableLevelIDS (saved) and the
    /// iterator 0.
    void ShuffleAllAvailableLevels();
    /// The entry at the stored iterator of the repeat order (reshuffled when it ran out); null
    /// only when there are no levels.
    std::shared_ptr<LevelData> GetARandomRepeatedLevel();
    /// Takes the level asset at `prefabPath` from the pool, places it at the origin, keeps and
    /// initialises its LevelPrefab, then has the starting crowd spawned.
    void SpawnLevelPrefab(const std::string& prefabPath);
    /// Builds LevelsDict from LevelsList.
    void LoadData();
    /// Does nothing.
    void InitLevel() {}
    /// The scene-loaded handler: for the main scene, picks and spawns the level.
    void SceneManager_sceneLoaded(engine::Scene& scene);

private:
    engine::SubscriptionId m_sceneLoaded = 0;
};
