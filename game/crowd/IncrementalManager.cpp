/*
 * Answers questions about the three upgrades and carries out purchases. The tuning assets are
 * loaded on first need by EnsureAssets, so the getters work even before Init. Most queries go
 * through GetUpgradeDataByType, which picks the asset for a type, and the asset works out level,
 * price and label. UpgradeFor checks the purchase, takes the cash, raises the level in the save
 * record, saves it and then tells the listeners.
 */
#include "game/crowd/IncrementalManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "game/audio/AudioManager.h"
#include "game/crowd/UpgradesDataFile.h"
#include "game/framework/InitProtocol.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"

#include <chrono>

namespace
{
// Tries three sources in order: an asset already set, the file at path, then the built-in tuning
// with a warning. Each asset is filled separately, so one missing file does not affect the other
// two.
template <class T> void Fill(std::shared_ptr<T>& asset, const char* path, const std::shared_ptr<T>& builtIn)
{
    if (asset)
    {
        return;
    }
    asset = engine::Resources::Load<T>(path);
    if (!asset)
    {
        engine::Log::Warning(std::string("IncrementalManager: no upgrade tuning at \"") + path +
                             "\"; the built-in tuning is used");
        asset = builtIn;
    }
}
} // namespace

void IncrementalManager::Init(std::function<void()> callBack)
{
    // The assets are in place before the callback runs, so whatever it starts can ask for levels
    // and prices.
    EnsureAssets();
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void IncrementalManager::EnsureAssets()
{
    // This runs on nearly every query, so the built-in set is created only while an asset is still
    // missing.
    if (m_CharactersStartData && m_RocketCapacityData && m_EarningsData)
    {
        return;
    }
    const UpgradeAssets builtIn = UpgradesDataFile::BuiltIn();
    Fill(m_CharactersStartData, UpgradesDataFile::CharactersStartPath, builtIn.charactersStart);
    Fill(m_RocketCapacityData, UpgradesDataFile::RocketCapacityPath, builtIn.rocketCapacity);
    Fill(m_EarningsData, UpgradesDataFile::EarningsPath, builtIn.earnings);
}

void IncrementalManager::OnApplicationQuit()
{
    // .NET ticks (100 ns since 0001-01-01) of the current universal time.
    constexpr int64_t kUnixEpochTicks = 621355968000000000;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A microsecond is ten ticks, so one second adds 1,000,000 × 10 = 10,000,000 ticks to the
    // epoch offset.
    const int64_t ticks = kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
    GameDataManager::Instance()->GetGameUpgradesData()->LastOfflineStamp = {ticks, engine::nrbf::DateTimeKind::Utc};
}

UpgradesData* IncrementalManager::GetUpgradeDataByType(UpgradeType _Type)
{
    EnsureAssets();
    switch (_Type)
    {
    case UpgradeType::CharactersStart: return m_CharactersStartData.get();
    case UpgradeType::RocketCapacity: return m_RocketCapacityData.get();
    case UpgradeType::Earnings: return m_EarningsData.get();
    }
    // Reached only by a value outside the enum, such as one cast from an integer. Callers must
    // expect null, which they turn into level 0, cost 0, white, an empty label or false.
    engine::Log::Error("IncrementalManager: argument out of range: _Type = " + std::to_string(static_cast<int>(_Type)));
    return nullptr;
}

int IncrementalManager::GetCurrUpgradeLevelFor(UpgradeType upgType)
{
    UpgradesData* data = GetUpgradeDataByType(upgType);
    return data ? data->Level() : 0;
}

int IncrementalManager::GetCurrentCharactersStart()
{
    CharactersStartData* data = GetCharactersStartAsset();
    // There is no null check here or in the two getters below: they rely on EnsureAssets having
    // filled the asset.
    return data->GetCharactersStartForLevel(data->Level());
}

int IncrementalManager::GetRocketCapacity()
{
    RocketCapacityData* data = GetRocketCapacityDataAsset();
    return data->GetRocketCapacityForLevel(data->Level());
}

int IncrementalManager::GetCurrentEarnings()
{
    EarningsData* data = GetEarningsDataAsset();
    return data->GetEraningsForLevel(data->Level());
}

CharactersStartData* IncrementalManager::GetCharactersStartAsset()
{
    EnsureAssets();
    return m_CharactersStartData.get();
}

RocketCapacityData* IncrementalManager::GetRocketCapacityDataAsset()
{
    EnsureAssets();
    return m_RocketCapacityData.get();
}

EarningsData* IncrementalManager::GetEarningsDataAsset()
{
    EnsureAssets();
    return m_EarningsData.get();
}

engine::Color IncrementalManager::GetColorForUpgrade(UpgradeType upg)
{
    UpgradesData* data = GetUpgradeDataByType(upg);
    return data ? data->UpgradeColor : engine::Color::White();
}

std::string IncrementalManager::GetUpgradeTextFor(UpgradeType type)
{
    UpgradesData* data = GetUpgradeDataByType(type);
    return data ? data->GetUpgradeTextFor() : std::string();
}

int IncrementalManager::GetNextUpgradeCostFor(UpgradeType upgType)
{
    UpgradesData* data = GetUpgradeDataByType(upgType);
    return data ? data->GetNextUpgradeCost() : 0;
}

bool IncrementalManager::IsMaxxed(UpgradeType upgType)
{
    UpgradesData* data = GetUpgradeDataByType(upgType);
    return data && data->IsMaxxed();
}

bool IncrementalManager::IsNextUpgradeAvailableFor(UpgradeType upgType)
{
    UpgradesData* data = GetUpgradeDataByType(upgType);
    // The maximum level is checked before the cash, so a maxed upgrade is unavailable however rich
    // the player is.
    if (!data || data->IsMaxxed())
    {
        return false;
    }
    return QAVVirtualStorage::CurrencyManager::CanPay(CurrencyType::Cash, data->GetNextUpgradeCost());
}

void IncrementalManager::UpgradeFor(UpgradeType upgType, bool ignoreAvailability, std::function<void(bool)> callback)
{
    // With ignoreAvailability neither the cash nor the maximum level is checked, and nothing is
    // paid.
    const bool ok = ignoreAvailability || IsNextUpgradeAvailableFor(upgType);
    GameDataManager* gameData = GameDataManager::Instance();
    std::shared_ptr<GameUpgradesData> record = gameData->GetGameUpgradesData();
    UpgradesData* data = GetUpgradeDataByType(upgType);
    if (ok && data)
    {
        if (!ignoreAvailability)
        {
            // The price is taken before the level goes up, so the amount paid is the one the
            // availability check has just used.
            QAVVirtualStorage::CurrencyManager::ConsumeVirtualCurrency(CurrencyType::Cash, data->GetNextUpgradeCost());
        }
        switch (upgType)
        {
        case UpgradeType::CharactersStart: ++record->CharactersStartLevel; break;
        case UpgradeType::RocketCapacity: ++record->RocketCapacityLevel; break;
        case UpgradeType::Earnings: ++record->EarningsLevel; break;
        }
    }
    // From here on, a refused purchase also plays the sound, writes the record back and raises the
    // event; only the save is left out. The callback's argument is what tells the two outcomes
    // apart.
    AudioManager::Instance()->PlayAudioClip("ChaChing", 1.0f, 1.0f, false, false, engine::Ease::Linear, 0.0f);
    gameData->SetGameUpgradesData(record);
    if (ok && data)
    {
        // The price has already left the currency file; the level bought is saved at once too,
        // so a quit or a crash before the next save cannot take the cash without the upgrade.
        gameData->Save();
    }
    // Listeners are told after the level is raised and saved, so labels and prices they read back
    // are the new ones.
    onUpgradeType.Raise(upgType);
    if (callback)
    {
        callback(ok);
    }
}
