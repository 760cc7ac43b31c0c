// A short row of pickups that appears with a chance: when the level is ready it draws whether to
// spawn (`spawnProbability` percent) and how many (`minCount` to `maxCount`), and lays them along
// its local z, alternating ahead and behind 0.6 apart and centred on itself, one per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/framework/PickupType.h"

#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

class PickupGenerator : public engine::Component
{
public:
    static constexpr float distanceBetweenPickups = 0.6f;

    PickupType pickupType = PickupType::Gem;
    int minCount = 1;
    int maxCount = 1;
    PickupAmount pickupAmt = PickupAmount::Small;
    int spawnProbability = 100;
    std::vector<engine::Ref<engine::GameObject>> pickupList;

    /// Small 1, Big 5.
    static int AmountValue(PickupAmount amount) { return amount == PickupAmount::Big ? 5 : 1; }
    /// Local z of pickup `i` of a row of `n`: 0, −0.6, +0.6, −1.2, … (+0.3 for even rows).
    static float SlotZ(int i, int n);

    /// Sets what it lays out; these are also what ReturnPickupsToPool goes back to.
    void Configure(PickupType type, int min, int max, PickupAmount amount, int probability);
    /// Draws the chance and, when it falls, lays out a row.
    void GeneratePickups();
    /// Restores the configured kind and amount and returns the row to the pool (last first).
    void ReturnPickupsToPool();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CreatePickups(int n);
    engine::GameObject* GetPickupObjFor(PickupType type) const;
    PickupType defPickupType = PickupType::Gem;
    PickupAmount defAmt = PickupAmount::Small;
    engine::SubscriptionId m_levelInit = 0;
};
