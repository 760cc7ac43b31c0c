// Decides which level asset to show each time the main scene loads: the asset whose id is the
// saved level while such an asset exists (designed levels, in order), then every asset again in a
// shuffled repeat order, reshuffled when used up. The order lives in the save data, the position
// in it in the preferences ("FirstRepeat", "LevelIterator"), so both survive restarts.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/session/LevelData.h"
#include "game/session/LevelPrefab.h"

#include <map>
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

    /// Every level (set up with the manager); shuffled in place by the repeat phase.
    std::vector<LevelData> LevelsList;
    /// Set up with the manager; no behaviour.
    LevelData FallbackLevelData;
    /// Level id → entry, built at start-up (the first entry with an id wins).
    std::map<int, LevelData> LevelsDict;
    /// Position in the shuffled repeat order.
    int levelIterator = 0;
    /// True when the level in play is a repeat.
    bool levelLoadedRandomly = false;
    /// The level asset in play.
    engine::Ref<LevelPrefab> currLevelScript;

    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;
    /// The level asset in play (null before the first level).
    LevelPrefab* CurrLevelScript() const { return currLevelScript.Get(); }
    /// A won level: a repeat moves the iterator on.
    void LevelFinished();
    /// A replay after a win: a repeat steps the iterator back (not below 0).
    void ReloadLevel();
    void ShuffleAllAvailableLevels();
    /// The repeat level at the stored position (reshuffling when the order is used up).
    const LevelData* GetARandomRepeatedLevel();
    /// Takes the level asset of `prefabPath` from the pool, places it and spawns the crowd.
    void SpawnLevelPrefab(const std::string& prefabPath);
    /// Builds LevelsDict from LevelsList (a repeated id is left out with a warning).
    void LoadData();
    /// Does nothing.
    void InitLevel() {}
    /// The scene-loaded handler: for the main scene, picks and spawns the level.
    void SceneManager_sceneLoaded(engine::Scene& scene);

private:
    engine::SubscriptionId m_sceneLoaded = 0;
};
