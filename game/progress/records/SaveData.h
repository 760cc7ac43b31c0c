// The root record of the save file "/MainData.QAV": references to the six live records, any of
// which may be null. Plain record; SaveDataCodec maps it to and from the file.
#pragma once

#include "game/progress/records/GameStat.h"
#include "game/progress/records/GameUpgradesData.h"
#include "game/progress/records/NewItemStatus.h"
#include "game/progress/records/PickupWordsData.h"
#include "game/progress/records/PlayerCharacterData.h"
#include "game/progress/records/PlayerData.h"
#include "game/progress/records/StringMap.h"

#include <memory>

/// Statistics by stat id.
using GameStatMap = StringMap<std::shared_ptr<GameStat>>;
/// Badge state by catalogue item id.
using ItemStatusMap = StringMap<NewItemStatus>;

/// Everything the save file holds, in the file's member order.
struct SaveData
{
    std::shared_ptr<GameStatMap> GameStats;
    std::shared_ptr<PickupWordsData> pickupWordsData;
    std::shared_ptr<ItemStatusMap> gameItemsNewStatusMap;
    std::shared_ptr<PlayerCharacterData> playerCharacterData;
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<GameUpgradesData> upgradesData;
};
