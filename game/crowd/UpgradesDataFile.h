// Reads the three upgrade assets from the upgrades tuning file ("Upgrades.xml" in the tuning
// folder): one entry per asset, named after its class, every field an attribute. An entry that is
// missing or cannot be read gives one message and the built-in tuning for that upgrade, so the
// game always has all three. Only Install logs.
#pragma once

#include "game/crowd/CharactersStartData.h"
#include "game/crowd/EarningsData.h"
#include "game/crowd/RocketCapacityData.h"
#include "game/framework/DataFileReader.h"
#include "game/framework/UpgradeType.h"

#include <memory>
#include <string>
#include <string_view>

/// The three upgrade assets.
struct UpgradeAssets
{
    std::shared_ptr<CharactersStartData> charactersStart;
    std::shared_ptr<RocketCapacityData> rocketCapacity;
    std::shared_ptr<EarningsData> earnings;
};

/// The assets read (every one present) and what the reading had to say.
struct UpgradesTuning
{
    UpgradeAssets assets;
    DataFileMessages messages;
};

class UpgradesDataFile
{
public:
    /// The file's name in the tuning folder.
    static constexpr const char* FileName = "Upgrades.xml";
    /// Resource paths the start-up adds the assets under.
    static constexpr const char* CharactersStartPath = "Tuning/CharactersStartData";
    static constexpr const char* RocketCapacityPath = "Tuning/RocketCapacityData";
    static constexpr const char* EarningsPath = "Tuning/EarningsData";

    /// Reads FileName in `tuningFolder`, logs what the reading had to say and adds the three assets
    /// under their resource paths (where the upgrade manager takes them from).
    static void Install(const std::string& tuningFolder);
    /// Reads the file at `path`; a file that cannot be read gives the built-in tuning for all three.
    static UpgradesTuning Read(const std::string& path);
    /// Reads `text` as the file `name`.
    static UpgradesTuning Parse(std::string_view text, const std::string& name);
    /// The built-in tuning (the values the game ships with) of one upgrade.
    static void ApplyBuiltIn(UpgradeType type, UpgradesData& data);
    /// All three assets with the built-in tuning.
    static UpgradeAssets BuiltIn();
    /// Reads one entry's attributes into `data` (unchanged on a fault).
    static engine::Status ReadEntry(const ElementReader& entry, UpgradesData& data);
};
