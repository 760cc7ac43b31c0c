/*
 * Lays out a row of pooled pickups under its own transform whenever the level-init event arrives.
 * The handler first takes back the previous row, then makes a single percent draw and passes the
 * count to a coroutine that places the pickups over several frames. pickupList links the two
 * halves: the coroutine adds what it took from the pool, and the return step walks that list and
 * empties it.
 */
#include "game/crowd/PickupGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/crowd/Pickup.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/LevelPrefab.h"

#include <algorithm>
#include <cmath>

using namespace engine;

float PickupGenerator::SlotZ(int i, int n)
{
    // For n = 3 the slots are 0, -0.6 and +0.6. For n = 4 the half-gap shift gives +0.3, -0.3,
    // +0.9 and -0.9, so both rows are centred.
    const float d = (i % 2 == 0) ? 1.0f : -1.0f; // +1 first, changing sign after every pickup
    const float z = d * static_cast<float>((i + 1) / 2) * distanceBetweenPickups;
    return n % 2 == 0 ? z + distanceBetweenPickups * 0.5f : z;
}

void PickupGenerator::Awake()
{
    defPickupType = pickupType;
    defAmt = pickupAmt;
    GetTransform().SetLocalEulerAngles(Vector3(0.0f));
}

void PickupGenerator::Configure(PickupType type, int min, int max, PickupAmount amount, int probability)
{
    pickupType = defPickupType = type;
    minCount = min;
    maxCount = max;
    pickupAmt = defAmt = amount;
    spawnProbability = probability;
}

void PickupGenerator::OnEnable()
{
    m_levelInit = LevelPrefab::onLevelInit.Subscribe(
        [this]
        {
            ReturnPickupsToPool();
            GeneratePickups();
        });
}

void PickupGenerator::OnDisable() { LevelPrefab::onLevelInit.Unsubscribe(m_levelInit); }

void PickupGenerator::GeneratePickups()
{
    // The draw is 1 to 100, so a probability of 0 can't pass and 100 passes every time.
    const int r = Random::Range(1, 101);
    if (spawnProbability >= r)
    {
        // Reversed limits are tolerated. The upper bound of Range is exclusive, hence hi + 1.
        const int lo = std::min(minCount, maxCount);
        const int hi = std::max(minCount, maxCount);
        StartRoutine(CreatePickups(Random::Range(lo, hi + 1)));
    }
}

GameObject* PickupGenerator::GetPickupObjFor(PickupType type) const
{
    // Gems and cash have pooled objects; letters and boosts are placed one by one.
    if (type == PickupType::Gem)
    {
        return ObjectPool::Instance()->GetItemFromPool(GameTags::Pickup, "GemPickup");
    }
    if (type == PickupType::Cash)
    {
        return ObjectPool::Instance()->GetItemFromPool(GameTags::Pickup, "CashPickup");
    }
    // The caller leaves this slot empty but still spends its frame.
    return nullptr;
}

Routine PickupGenerator::CreatePickups(int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (GameObject* go = GetPickupObjFor(pickupType))
        {
            Transform& t = go->GetTransform();
            t.SetParent(&GetTransform(), false);
            t.SetLocalPosition({0.0f, 0.0f, SlotZ(i, n)});
            t.SetLocalEulerAngles(Vector3(0.0f));
            if (Pickup* p = go->GetComponent<Pickup>())
            {
                p->Initialize(pickupType, AmountValue(pickupAmt), false);
            }
            pickupList.emplace_back(go);
        }
        co_await NextFrame{};
    }
}

void PickupGenerator::ReturnPickupsToPool()
{
    // Must come first: a row still being laid out would go on adding pickups after the list is
    // cleared.
    StopAllRoutines();
    pickupType = defPickupType;
    pickupAmt = defAmt;
    ObjectPool* pool = ObjectPool::Instance();
    for (auto it = pickupList.rbegin(); it != pickupList.rend(); ++it)
    {
        GameObject* go = it->Get();
        // A pickup taken by a character may already be in use under another parent, so only those
        // still parented here go back.
        if (go != nullptr && pool != nullptr && go->GetTransform().GetParent() == &GetTransform())
        {
            pool->ReturnItemToPool(go);
        }
    }
    pickupList.clear();
}
