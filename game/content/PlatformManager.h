// Keeps the platform catalogue: the pick table for the player's level (100 slots filled by the
// chances of the level's group), the per-kind limits (first appearance, minimum spacing, maximum
// count) and the fallback platform used whenever a pick is refused or the table cannot serve.
#pragma once

#include "game/content/DefaultPlatformCatalogue.h"
#include "game/content/PlatformCatalogueData.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

#include <map>
#include <vector>

namespace engine
{
class GameObject;
}

/// What a pick chose: the platform record (null only without a fallback), its template, its kind.
struct PlatformPick
{
    const PlatformData* data = nullptr;
    PoolTemplate prefab;
    PlatformType type = PlatformType::Normal;
};

class PlatformManager : public QAV_Singleton<PlatformManager>, public IInitCallBack
{
public:
    static constexpr int kPickTableSize = 100;

    // Set up with the manager (the game's own catalogue unless set otherwise).
    PlatformCollectionData m_defaultCollection = DefaultPlatformCatalogue::Collection();
    PlatformData m_fallbackPlatformData = DefaultPlatformCatalogue::Fallback();
    PoolTemplate m_FinishPlatform{"EnvBlock", "PlatformFinish"};

    void Init(std::function<void()> callBack) override
    {
        CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
    }

    /// The table for the player's current level from the default collection.
    void LoadDatas();
    /// The table for the player's current level from `collection`.
    void LoadData(const PlatformCollectionData& collection);
    /// The table for `level`: the first group whose range holds it, or the fallback throughout.
    void LoadData(const PlatformCollectionData& collection, int level);

    /// Draws a platform for the run's total block counter `n` and applies the kind limits.
    PlatformPick PickPlatform(int n);
    /// Picks (with the environment's total block counter) and takes the platform from the pool.
    PlatformType GetPlatform(engine::GameObject*& platform);
    /// The finish template's object from the pool.
    engine::GameObject* GetFinishPlatform();

    const std::vector<const PlatformData*>& PickTable() const { return m_currPlatformsList; }
    /// Platforms of `type` handed out since the table was built.
    int CountOf(PlatformType type) const;

private:
    const PlatformData& Fallback() const { return m_fallbackPlatformData; }

    PlatformCollectionData m_CurrentCollectionData;
    std::vector<const PlatformData*> m_currPlatformsList;
    std::map<PlatformType, int> m_currPlatformCountDict;
    std::map<PlatformType, int> m_currPlatformIntervalDict;
};
