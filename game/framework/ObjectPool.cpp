/*
 * Recycles prefab instances by tag text and item name. AddAsset collects the assets, and Init
 * indexes them and starts one routine that fills the free sets and another that waits for it.
 * GetItemFromPool pops an instance or creates one; ReturnItemToPool resets it and hands it to
 * ReturnPoolItem, which puts it back. The record in poolItemCompCache ties this together: its
 * isFree flag must change whenever the instance enters or leaves its free set, because double
 * returns are recognised by that flag alone.
 */
#include "game/framework/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/framework/StartUpRegistry.h"

#include <algorithm>

using namespace engine;

// Appends to both lists even when the prefab cannot be loaded, so that equal indices keep
// describing the same asset; the empty details then have a null pi and filling skips them. Call it
// before Init, which builds its dictionary from these lists.
void ObjectPool::AddAsset(const std::string& path)
{
    const Prefab* prefab = Resources::LoadPrefab(path);
    AssetDetails details;
    if (prefab)
    {
        GameObject& asset = prefab->Asset();
        details.pi = asset.GetComponent<PoolItem>();
        details.Name = asset.GetName();
        details.Tag = asset.GetTag();
    }
    assetPaths.push_back(path);
    assetDetails.push_back(std::move(details));
}

void ObjectPool::Init(std::function<void()> callBack)
{
    itemPoolTransform = &GetGameObject();
    initCallBack = std::move(callBack);
    assetDetailsDict.clear();
    for (std::size_t i = 0; i < assetPaths.size() && i < assetDetails.size(); ++i)
    {
        assetDetailsDict[assetPaths[i]] = assetDetails[i];
    }
    StartRoutine(LoadingRoutine());
}

Routine ObjectPool::LoadingRoutine()
{
    StartRoutine(FillingRoutine());
    while (!m_filled)
    {
        co_await NextFrame{};
    }
    // InitComplete: the callback, then the unregistering.
    if (initCallBack)
    {
        initCallBack();
    }
    StartUpRegistry::UnRegister(&GetGameObject());
}

Routine ObjectPool::FillingRoutine()
{
    // The list must not grow while this routine is suspended, since the loop holds iterators into
    // assetPaths across the frame waits.
    for (const std::string& path : assetPaths)
    {
        auto found = assetDetailsDict.find(path);
        if (found == assetDetailsDict.end() || !found->second.pi)
        {
            continue; // not pooled
        }
        const AssetDetails details = found->second;
        // byName and set are used again after a frame wait; unordered_map does not move its
        // elements when it grows, so these references hold.
        auto& byName = itemPool[details.Tag];
        const int minCount = details.pi->minCount;
        maxPoolItemCount[details.Name] = ItemPoolCount(minCount, 0);
        prefabPathDict.try_emplace(details.Name, path);
        FreeSet& set = byName[details.Name];
        for (const Instance_t& old : set)
        {
            if (CachedItem* c = CacheOf(old.Get()))
            {
                c->isFree = false; // the set is replaced
            }
        }
        set.clear();
        for (int k = 0; k < minCount; ++k)
        {
            GameObject* instance = CreateInstance(path);
            // A failed creation ends the filling for this asset only; the next path is still
            // tried.
            if (instance == nullptr)
            {
                break;
            }
            // Must come before the CacheOf call below, which relies on the record made here and is
            // not checked for null.
            InitNewPoolItem(instance);
            set.push_back(instance);
            CacheOf(instance)->isFree = true;
            const bool pause = m_createdCount % 5 == 0; // after the 1st, 6th, 11th ... instance
            ++m_createdCount;
            if (pause)
            {
                co_await NextFrame{};
            }
        }
    }
    m_filled = true;
}

GameObject* ObjectPool::CreateInstance(const std::string& path)
{
    const Prefab* prefab = Resources::LoadPrefab(path);
    return prefab ? Resources::Instantiate(*prefab) : nullptr;
}

void ObjectPool::InitNewPoolItem(GameObject* obj)
{
    std::string name = obj->GetName();
    // The name serves as a lookup key below, so the suffix has to go first: "Gate(Clone)" becomes
    // "Gate".
    for (std::size_t pos = name.find("(Clone)"); pos != std::string::npos; pos = name.find("(Clone)"))
    {
        name.erase(pos, 7);
    }
    obj->SetName(name);
    obj->GetTransform().SetParent(itemPoolTransform ? &itemPoolTransform->GetTransform() : &GetTransform());
    obj->GetTransform().SetLocalPosition(Vec3::Zero);
    obj->SetActive(false);
    poolItemReferences.push_back(obj);
    CachedItem& cached = poolItemCompCache[obj->GetHandle()];
    cached.pi = obj->GetComponent<PoolItem>();
    // Null if no set exists for this tag and name, in which case ReturnItemToPool refuses the
    // instance. The stored pointer stays valid as other names are added, because unordered_map
    // keeps its elements in place.
    cached.freeSet = FindFreeSet(obj->GetTag(), name);
    cached.count = &maxPoolItemCount[name];
    cached.count->currCount++;
}

GameObject* ObjectPool::GetItemFromPool(GameTags tag, const std::string& objName, std::function<void()> actionOnReturn)
{
    return GetItemFromPool(Tags::GetTagFor(tag), objName, std::move(actionOnReturn));
}

GameObject* ObjectPool::GetItemFromPool(const GameObject& asset)
{
    return GetItemFromPool(asset.GetTag(), asset.GetName(), {});
}

GameObject* ObjectPool::GetItemFromPool(const std::string& tagName, const std::string& itemName,
                                        std::function<void()> actionOnReturn)
{
    auto byTag = itemPool.find(tagName);
    if (byTag == itemPool.end())
    {
        Log::Warning("Tag Name does not exist");
        return nullptr;
    }
    auto byName = byTag->second.find(itemName);
    if (byName == byTag->second.end())
    {
        Log::Warning("Item Name does not exist: " + itemName);
        return nullptr;
    }
    FreeSet& set = byName->second;
    // Instances destroyed by someone else are no longer free.
    while (!set.empty() && !set.back().IsValid())
    {
        set.pop_back();
    }
    GameObject* instance = nullptr;
    if (set.empty())
    {
        auto path = prefabPathDict.find(itemName);
        if (path == prefabPathDict.end() || (instance = CreateInstance(path->second)) == nullptr)
        {
            Log::Warning("Item Name does not exist: " + itemName);
            return nullptr;
        }
        // The new instance is handed out without entering the set, so its record keeps isFree
        // false, just like one popped from the set.
        InitNewPoolItem(instance);
        instance->SetActive(true);
    }
    else
    {
        instance = set.back().Get();
        set.pop_back();
        if (CachedItem* cached = CacheOf(instance))
        {
            // Without this the later return would be taken for a second one and ignored.
            cached->isFree = false;
        }
        instance->SetActive(true);
    }
    if (actionOnReturn)
    {
        poolReturnActionDict[instance->GetHandle()] = std::move(actionOnReturn); // replaces an earlier one
    }
    return instance;
}

ObjectPool::CachedItem* ObjectPool::CacheOf(const GameObject* obj)
{
    if (obj == nullptr)
    {
        return nullptr;
    }
    auto cached = poolItemCompCache.find(obj->GetHandle());
    return cached == poolItemCompCache.end() ? nullptr : &cached->second;
}

ObjectPool::FreeSet* ObjectPool::FindFreeSet(const std::string& tag, const std::string& name)
{
    auto byTag = itemPool.find(tag);
    if (byTag == itemPool.end())
    {
        return nullptr;
    }
    auto byName = byTag->second.find(name);
    return byName == byTag->second.end() ? nullptr : &byName->second;
}

bool ObjectPool::IsInFreeSet(const GameObject* obj) const
{
    auto cached = obj ? poolItemCompCache.find(obj->GetHandle()) : poolItemCompCache.end();
    return cached != poolItemCompCache.end() && cached->second.isFree;
}

// Checks that the instance belongs to the pool, then takes one of three ways: a single-use item is
// destroyed, a UI screen with an exit animator comes back when its animation calls back, and
// anything else returns at once.
void ObjectPool::ReturnItemToPool(GameObject* itemInstance, std::function<void()> callback)
{
    if (itemInstance == nullptr)
    {
        return;
    }
    CachedItem* cached = CacheOf(itemInstance);
    if (cached && !cached->pi)
    {
        cached->pi = itemInstance->GetComponent<PoolItem>();
    }
    PoolItem* pi = cached ? cached->pi.Get() : nullptr;
    if (pi == nullptr || cached->freeSet == nullptr)
    {
        Log::Warning("ObjectPool: '" + itemInstance->GetName() + "' was not handed out by the pool; not taken back");
        return;
    }
    if (pi->isSingleUse)
    {
        ResetPoolItemToDefaults(itemInstance);
        // The bookkeeping is dropped before the destruction, so that DisablePoolItems and CacheOf
        // no longer find the instance. Neither the callback nor a stored return action runs on
        // this path.
        std::erase_if(poolItemReferences, [itemInstance](const Instance_t& r) { return r.Get() == itemInstance; });
        poolItemCompCache.erase(itemInstance->GetHandle());
        Object::Destroy(itemInstance);
        return;
    }
    if (itemInstance->CompareTag(Tags::GetTagFor(GameTags::UI)))
    {
        compAnims = itemInstance->GetComponentsInChildren<IPoolReturnWidgetAnimation>(false);
        for (IPoolReturnWidgetAnimation* anim : compAnims)
        {
            anim->ExecuteAnimExit([] {}, 0.3f);
        }
        compAnims.clear();
        if (auto* animator = itemInstance->GetComponent<IPoolReturnScreenAnimation>())
        {
            Ref<GameObject> instance(itemInstance);
            // The interface is not itself a Component, so the cast gives the Ref something to
            // track; the raw animator pointer is used later only if this Ref is still set.
            Ref<Component> animatorAlive(dynamic_cast<Component*>(animator)); // the animator is a component
            Ref<ObjectPool> self(this);
            // The screen may be destroyed while its exit plays, so the lambda holds Refs and does
            // nothing if the instance or the pool is gone. Until it runs, the screen is not marked
            // free.
            animator->ExecuteExitAnim(
                [instance, animator, animatorAlive, self, callback]()
                {
                    if (!instance || !self)
                    {
                        return;
                    }
                    self->ResetPoolItemToDefaults(instance.Get());
                    self->ReturnPoolItem(instance.Get(), callback);
                    if (animatorAlive)
                    {
                        animator->UIElementReturnedBack();
                    }
                },
                0.35f, 0.0f);
            return;
        }
    }
    // The reset comes first because it does nothing once the instance is marked free.
    ResetPoolItemToDefaults(itemInstance);
    ReturnPoolItem(itemInstance, std::move(callback));
}

void ObjectPool::ResetPoolItemToDefaults(GameObject* obj)
{
    if (obj == nullptr || IsInFreeSet(obj))
    {
        return;
    }
    for (IResetToDefaults* r : obj->GetComponentsInChildren<IResetToDefaults>(false))
    {
        r->ResetToDefaults();
    }
}

void ObjectPool::ReturnPoolItem(GameObject* obj, std::function<void()> callback)
{
    // Pushing an instance twice would let two callers receive the same object.
    if (obj == nullptr || IsInFreeSet(obj))
    {
        return; // a second return is ignored, and so is its callback
    }
    CachedItem* cached = CacheOf(obj);
    if (cached == nullptr || cached->freeSet == nullptr)
    {
        return;
    }
    obj->GetTransform().SetParent(itemPoolTransform ? &itemPoolTransform->GetTransform() : &GetTransform());
    PoolItem* pi = cached->pi.Get();
    if (pi && pi->isActiveAfterReturn)
    {
        obj->GetTransform().SetLocalPosition(outOfScreenPos);
    }
    else
    {
        obj->SetActive(false);
        obj->GetTransform().SetLocalPosition(Vec3::Zero);
    }
    // The instance is fully back before any callback runs, so a callback may take it out again at
    // once.
    cached->freeSet->push_back(obj);
    cached->isFree = true;
    cached->count->currCount--;
    if (callback)
    {
        callback();
    }
    else if (auto action = poolReturnActionDict.find(obj->GetHandle()); action != poolReturnActionDict.end())
    {
        // Moved out and erased before the call, since the action may itself take items and add
        // entries to this dictionary. A given callback takes precedence, and then the action is
        // not run here.
        std::function<void()> run = std::move(action->second);
        poolReturnActionDict.erase(action);
        run();
    }
}

void ObjectPool::DisablePoolItems()
{
    // Walks backwards so that erasing an entry leaves the lower indices still to be visited
    // unchanged.
    for (std::size_t i = poolItemReferences.size(); i-- > 0;)
    {
        if (i >= poolItemReferences.size())
        {
            continue; // a return above removed entries
        }
        GameObject* instance = poolItemReferences[i].Get();
        if (instance == nullptr)
        {
            Log::Info("Reference null!! @ index: " + std::to_string(i));
            poolItemReferences.erase(poolItemReferences.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!instance->ActiveInHierarchy())
        {
            continue;
        }
        CachedItem* cached = CacheOf(instance);
        if (cached && cached->pi && cached->pi->forceReturnOnly)
        {
            continue;
        }
        // The empty callback lets the action stored by GetItemFromPool run.
        ReturnItemToPool(instance, nullptr);
    }
}
