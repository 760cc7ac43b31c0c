/*
 * Places pooled pickups along a spline, layer by layer, each time the level-init event arrives.
 * Init clears the previous pattern, checks the level number and starts a coroutine that samples
 * the spline for each slot. Every spawned object is kept in spawnedList so that the next Init can
 * hand it back.
 */
#include "game/crowd/PickupGeneratorSplined.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/crowd/Pickup.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/LevelPrefab.h"

using namespace engine;

void PickupGeneratorSplined::OnEnable()
{
    m_levelInit = LevelPrefab::onLevelInit.Subscribe([this] { Init(); });
}

void PickupGeneratorSplined::OnDisable() { LevelPrefab::onLevelInit.Unsubscribe(m_levelInit); }

double PickupGeneratorSplined::SlotPercent(int j, int count)
{
    // With a single slot there is no spacing to divide by: it stands at the end.
    if (count <= 1 || j >= count - 1)
    {
        return 1.0;
    }
    // For five slots this gives 0, 0.25, 0.5 and 0.75; the branch above supplies the final 1
    // without rounding.
    return static_cast<double>(j) * (1.0 / static_cast<double>(count - 1));
}

void PickupGeneratorSplined::Init()
{
    if (ForceRebuild && MainSpline)
    {
        MainSpline->Rebuild();
    }
    // Runs before the level check, so the old pattern is removed even on a level that gets no new
    // one.
    ResetToDefaults();
    if (OnlyGenerateAfterLevel <= 0 || OnlyGenerateAfterLevel < CurrentGame::level)
    {
        StartRoutine(GeneratePattern());
    }
}

void PickupGeneratorSplined::ResetToDefaults()
{
    // Stops a half-finished pattern before the list is walked, or it would keep adding to it.
    StopAllRoutines();
    ObjectPool* pool = ObjectPool::Instance();
    for (const Ref<GameObject>& go : spawnedList)
    {
        // A pickup already taken may have been handed out again elsewhere: only ours go back.
        if (go && pool != nullptr && go->GetTransform().GetParent() == &GetTransform())
        {
            pool->ReturnItemToPool(go.Get());
        }
    }
    spawnedList.clear();
}

GameObject* PickupGeneratorSplined::GetPickup() const
{
    return ObjectPool::Instance()->GetItemFromPool(GameTags::Pickup,
                                                   m_PickupType == PickupType::Cash ? "CashPickup" : "GemPickup");
}

Routine PickupGeneratorSplined::GeneratePattern()
{
    if (!MainSpline)
    {
        co_return;
    }
    float h = 0.0f;
    for (int layer = 0; layer < TotalLayers; ++layer)
    {
        for (int j = 0; j < CountInLayer; ++j)
        {
            // The wait precedes the pool request, so a slot for which the pool has nothing also
            // costs one frame.
            co_await NextFrame{};
            GameObject* go = GetPickup();
            if (go == nullptr)
            {
                continue;
            }
            const SplineSample s = MainSpline->Evaluate(SlotPercent(j, CountInLayer));
            Transform& t = go->GetTransform();
            // Position and rotation are set in world space afterwards, so the pattern follows the
            // spline and not this object's own pose.
            t.SetParent(&GetTransform(), true);
            t.SetPosition(s.position + Vector3(0.0f, h, 0.0f));
            t.SetEulerAngles(EulerFromQuaternion(s.rotation));
            if (Pickup* p = go->GetComponent<Pickup>())
            {
                // Zero and negative amounts count as 1.
                p->Initialize(m_PickupType, PickupAmt < 2 ? 1 : PickupAmt, false);
            }
            spawnedList.emplace_back(go);
        }
        // With a gap of 0.5 and three layers the heights are 0, 0.5 and 1, measured along world up
        // from the spline.
        h += VerticalGap;
    }
}
