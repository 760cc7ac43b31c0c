// One cosmetic item of the character and glove catalogue: its id, what it costs or requires, and
// the bonus shown with it. Plain data, filled by CharacterDataManager's loaders and never changed
// afterwards; unlock and badge states live in the save data, not here.
#pragma once

#include "game/framework/UpgradeType.h"

#include <cstdint>
#include <string>
#include <utility>

/// A character (skin) or a glove of the catalogue.
class InGameItem
{
public:
    /// What kind of item it is.
    enum class ItemType : int32_t
    {
        Character = 0,
        Glove = 1
    };
    /// What `_Cost` counts.
    enum class CostType : int32_t
    {
        Gems = 0,  ///< bought with gems
        Words = 1, ///< words collected ("STAT_WORDS_COLLECTED")
        Score = 2, ///< high score ("STAT_HIGHSCORE")
        Level = 3  ///< level reached (the player record's Level)
    };

    std::string _ID;                                             ///< the item id
    int32_t _Cost = 0;                                           ///< price or required amount, per _CostType
    ItemType _ItemType = ItemType::Character;                    ///< character or glove
    CostType _CostType = CostType::Gems;                         ///< what _Cost counts
    UpgradeType _SpecialAttrType = UpgradeType::CharactersStart; ///< the upgrade the bonus concerns
    int32_t _SpecialAttrPercVal = 0;                             ///< bonus in percent; 0 = no bonus
    int32_t _BaseUpgLevel = 0;                                   ///< starting upgrade level; 0 = not given

    /// An item with no id, free, a character.
    InGameItem() = default;
    /// An item with its id, cost and type (bought with gems, no bonus).
    InGameItem(std::string id, int32_t cost, ItemType type) : _ID(std::move(id)), _Cost(cost), _ItemType(type) {}
};
