// The object pool: almost every object shown during play (platforms, gates, pickups, characters,
// effects, every screen) is taken from here and given back instead of being created and destroyed.
// At start-up it fills every pooled asset's pool over several frames (one frame after every fifth
// instance) and reports completion only when all exist. Instances are addressed by tag text and
// item name; free instances sit, inactive or parked, under the pool's own object.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/AssetDetails.h"
#include "game/framework/GameTags.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/PoolReturnAnimations.h"
#include "game/framework/QAV_Singleton.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ObjectPool : public QAV_Singleton<ObjectPool>, public IInitCallBack
{
public:
    using Instance_t = engine::Ref<engine::GameObject>;
    using FreeSet = std::vector<Instance_t>;

    /// Parent of every free instance (the pool's own object).
    engine::Ref<engine::GameObject> itemPoolTransform;
    /// Resource path of every pooled asset (set up with the pool).
    std::vector<std::string> assetPaths;
    /// Parallel to assetPaths (set up with the pool).
    std::vector<AssetDetails> assetDetails;
    /// Built from the two lists at start-up.
    std::map<std::string, AssetDetails> assetDetailsDict;
    /// Counts per item name.
    std::map<std::string, ItemPoolCount> maxPoolItemCount;
    /// tag text → (item name → free instances, in return order).
    std::unordered_map<std::string, std::unordered_map<std::string, FreeSet>> itemPool;
    /// Every instance the pool created and has not destroyed, free or in use.
    std::vector<Instance_t> poolItemReferences;
    /// Scratch during a return.
    std::vector<IPoolReturnWidgetAnimation*> compAnims;
    /// item name → resource path to load a further instance from (the first path seen is kept).
    std::map<std::string, std::string> prefabPathDict;
    /// What the pool keeps per instance: its PoolItem, its free set, and whether it sits there now.
    struct CachedItem
    {
        engine::Ref<PoolItem> pi;
        FreeSet* freeSet = nullptr;
        ItemPoolCount* count = nullptr;
        bool isFree = false;
    };
    /// instance → its PoolItem and pool bookkeeping (cached).
    std::unordered_map<engine::ObjectHandle, CachedItem, engine::ObjectHandleHash> poolItemCompCache;
    /// instance → action to run when it next comes back.
    std::unordered_map<engine::ObjectHandle, std::function<void()>, engine::ObjectHandleHash> poolReturnActionDict;
    /// The start-up callback.
    std::function<void()> initCallBack;
    /// Local position of parked active instances.
    engine::Vector3 outOfScreenPos{10000.0f, 10000.0f, -10000.0f};

    /// Adds a pooled asset (its resource path must name a registered prefab carrying a PoolItem).
    void AddAsset(const std::string& path);

    void Init(std::function<void()> callBack) override;
    /// Takes a free instance of (tag, item name), or makes one; null with a warning for unknown names.
    engine::GameObject* GetItemFromPool(GameTags tag, const std::string& objName,
                                        std::function<void()> actionOnReturn = {});
    engine::GameObject* GetItemFromPool(const std::string& tagName, const std::string& itemName,
                                        std::function<void()> actionOnReturn = {});
    /// Takes an instance of a pooled asset by the asset's own tag and object name.
    engine::GameObject* GetItemFromPool(const engine::GameObject& asset);
    /// Gives an instance back; `callback` (may be empty) runs when it is back in its set.
    void ReturnItemToPool(engine::GameObject* itemInstance, std::function<void()> callback = {});
    /// Returns every active instance except those marked forceReturnOnly.
    void DisablePoolItems();

    void ResetPoolItemToDefaults(engine::GameObject* obj);
    void ReturnPoolItem(engine::GameObject* obj, std::function<void()> callback);
    void InitNewPoolItem(engine::GameObject* obj);

    /// True when `obj` sits in its free set.
    bool IsInFreeSet(const engine::GameObject* obj) const;
    /// True once filling has finished.
    bool IsFilled() const { return m_filled; }

private:
    engine::Routine LoadingRoutine();
    engine::Routine FillingRoutine();
    engine::GameObject* CreateInstance(const std::string& path);
    CachedItem* CacheOf(const engine::GameObject* obj);
    FreeSet* FindFreeSet(const std::string& tag, const std::string& name);

    bool m_filled = false;
    int m_createdCount = 0;
};
