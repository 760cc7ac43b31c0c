/*
 * Looks up screens by name in the object pool. Open asks FindOpen first and takes an item from the
 * pool only when no open one exists, which keeps a screen from being opened twice through this
 * path. Without a pool the functions return null or an empty list.
 */
#include "game/ui/UIScreenOpener.h"

#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/ui/UIAnimator.h"

#include <algorithm>

using namespace engine;

namespace UIScreenOpener
{
GameObject* FindOpen(const std::string& itemName)
{
    ObjectPool* pool = ObjectPool::Instance();
    if (pool == nullptr)
    {
        return nullptr;
    }
    for (auto& ref : pool->poolItemReferences)
    {
        // The name alone is not enough: the item must also be active and not among the pool's free
        // items to count as open.
        if (ref && ref->GetName() == itemName && ref->ActiveSelf() && !pool->IsInFreeSet(ref.Get()))
        {
            return ref.Get();
        }
    }
    return nullptr;
}

GameObject* Open(const std::string& itemName, bool* alreadyOpen)
{
    GameObject* open = FindOpen(itemName);
    // Written before either return, so the caller gets a value even when the result is null.
    if (alreadyOpen)
    {
        *alreadyOpen = open != nullptr;
    }
    if (open != nullptr)
    {
        return open;
    }
    ObjectPool* pool = ObjectPool::Instance();
    return pool ? pool->GetItemFromPool(GameTags::UI, itemName) : nullptr;
}

std::vector<std::string> ScreenNames()
{
    std::vector<std::string> names;
    ObjectPool* pool = ObjectPool::Instance();
    if (pool == nullptr)
    {
        return names;
    }
    const std::string ui = Tags::GetTagFor(GameTags::UI);
    for (const auto& [path, details] : pool->assetDetailsDict)
    {
        // A screen opens and closes with its animator; widgets the pool also holds (cards, clouds) do not.
        if (details.Tag == ui && details.pi && details.pi->GetGameObject().GetComponent<UIAnimator>() != nullptr)
        {
            names.push_back(details.Name);
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: B, A, B becomes
    // A, B, B and then A, B.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
} // namespace UIScreenOpener
