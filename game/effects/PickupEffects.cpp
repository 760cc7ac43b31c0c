/*
 * Listens for pickups while enabled and turns cash and gems into pooled effects at the place they
 * were taken. Spawn picks the item by type, then starts whichever effect component the item
 * carries.
 */
#include "game/effects/PickupEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/crowd/Pickup.h"
#include "game/effects/DollarFX.h"
#include "game/effects/Fragments.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void PickupEffects::OnEnable()
{
    m_pickup = Pickup::onPickup.Subscribe([](PickupType type, int, Vector3 pos) { Spawn(type, pos); });
}

void PickupEffects::OnDisable() { Pickup::onPickup.Unsubscribe(m_pickup); }

GameObject* PickupEffects::Spawn(PickupType type, Vector3 pos)
{
    ObjectPool* pool = ObjectPool::Instance();
    // Other pickup types leave here, so the choice of item name below only has to tell cash from
    // gem.
    if (pool == nullptr || (type != PickupType::Cash && type != PickupType::Gem))
    {
        return nullptr;
    }
    GameObject* go = pool->GetItemFromPool(GameTags::FX, type == PickupType::Cash ? "DollarFX" : "GemFragments");
    if (go == nullptr)
    {
        return nullptr;
    }
    // The place must be set before the effect starts, because Fragments bursts from the object's
    // current position.
    go->GetTransform().SetPosition(pos + Vector3(0.0f, 0.4f, 0.0f));
    if (auto* dollar = go->GetComponent<DollarFX>())
    {
        dollar->Init();
    }
    else if (auto* frags = go->GetComponent<Fragments>())
    {
        frags->Initialize();
    }
    return go;
}
