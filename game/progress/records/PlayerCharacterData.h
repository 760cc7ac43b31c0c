// The selected character and the per-character records of the save file. Plain record.
#pragma once

#include "game/progress/records/PlayerCharacterDataInfo.h"
#include "game/progress/records/StringMap.h"

#include <memory>
#include <optional>
#include <string>

/// Selected character id and one info record per character id.
struct PlayerCharacterData
{
    std::optional<std::string> CurrSelected;                                       ///< null until a character is chosen
    std::shared_ptr<StringMap<std::shared_ptr<PlayerCharacterDataInfo>>> InfoDict; ///< may be null
};
