// Answers every question about the three upgrades sold between levels (level, value, price of the
// next level, maximum, label, colour) and performs a purchase: pays the price in cash, raises the
// level in the save data's GameUpgradesData and announces it. The tuning comes from the three
// UpgradesData assets; the manager keeps no progress of its own and never writes the save file.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/crowd/CharactersStartData.h"
#include "game/crowd/EarningsData.h"
#include "game/crowd/RocketCapacityData.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/QAV_Singleton.h"
#include "game/framework/UpgradeType.h"

#include <functional>
#include <memory>
#include <string>

class IncrementalManager : public QAV_Singleton<IncrementalManager>, public IInitCallBack
{
public:
    /// Raised when an upgrade has been bought; argument: its type.
    static inline engine::Event<UpgradeType> onUpgradeType;

    /// Setting: the characters-at-start asset (null: the installed tuning, else the built-in one).
    std::shared_ptr<CharactersStartData> m_CharactersStartData;
    /// Setting: the rocket capacity asset.
    std::shared_ptr<RocketCapacityData> m_RocketCapacityData;
    /// Setting: the earnings asset.
    std::shared_ptr<EarningsData> m_EarningsData;

    /// Takes the installed tuning for any asset not set, then calls back and unregisters.
    void Init(std::function<void()> callBack) override;
    /// Stamps the quit time (universal time) into the upgrade record.
    void OnApplicationQuit() override;

    /// The asset of `_Type`; null with an error naming "_Type" and the value for any other value.
    UpgradesData* GetUpgradeDataByType(UpgradeType _Type);
    /// The asset's Level (0 for an unknown type).
    int GetCurrUpgradeLevelFor(UpgradeType upgType);
    /// Characters on the start platform at the current level.
    int GetCurrentCharactersStart();
    /// Arrivals the rocket takes at the current level.
    int GetRocketCapacity();
    /// Cash per arriving character at the current level.
    int GetCurrentEarnings();
    /// The assets themselves.
    CharactersStartData* GetCharactersStartAsset();
    RocketCapacityData* GetRocketCapacityDataAsset();
    EarningsData* GetEarningsDataAsset();
    /// The upgrade's interface colour (white for an unknown type).
    engine::Color GetColorForUpgrade(UpgradeType upg);
    /// The upgrade's label ("" for an unknown type).
    std::string GetUpgradeTextFor(UpgradeType type);
    /// The price of the next level (0 for an unknown type).
    int GetNextUpgradeCostFor(UpgradeType upgType);
    /// Whether the upgrade is at its maximum (false for an unknown type).
    bool IsMaxxed(UpgradeType upgType);
    /// False when maxed; otherwise whether the cash balance covers the next price.
    bool IsNextUpgradeAvailableFor(UpgradeType upgType);
    /// The purchase: with `ignoreAvailability` a free level, otherwise only when available (paid in
    /// cash). Plays "ChaChing", raises onUpgradeType and calls `callback` with whether it was made,
    /// in every case.
    void UpgradeFor(UpgradeType upgType, bool ignoreAvailability, std::function<void(bool)> callback);

private:
    /// Fills every unset asset from the installed tuning, else the built-in tuning.
    void EnsureAssets();
};
