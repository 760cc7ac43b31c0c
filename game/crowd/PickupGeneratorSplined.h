// Lays pickups out along a spline when the level is ready: `CountInLayer` evenly spaced from the
// spline's start to its end, in `TotalLayers` layers stacked `VerticalGap` apart, one per frame,
// taken from the pool ("CashPickup" or "GemPickup"); only on levels above OnlyGenerateAfterLevel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/spline/Spline.h"
#include "game/framework/PickupType.h"

#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

class PickupGeneratorSplined : public engine::Component
{
public:
    engine::Ref<engine::Spline> MainSpline;
    int CountInLayer = 5;
    int TotalLayers = 1;
    float VerticalGap = 0.0f;
    PickupType m_PickupType = PickupType::Gem;
    bool ForceRebuild = false;
    int PickupAmt = 1;
    /// 0 or less: every level; otherwise only levels above it.
    int OnlyGenerateAfterLevel = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnedList;

    /// Takes back what it laid out and, on a level it belongs to, lays the pattern out again.
    void Init();
    /// Returns every spawned pickup to the pool, in list order.
    void ResetToDefaults();
    /// The spline percent of slot `j` of `count` (the last slot exactly 1).
    static double SlotPercent(int j, int count);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine GeneratePattern();
    engine::GameObject* GetPickup() const;
    engine::SubscriptionId m_levelInit = 0;
};
