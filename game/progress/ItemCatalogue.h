// What the save data needs to know of the character and glove catalogue: every item id and the
// characters in catalogue order with their price and base upgrade level. The catalogue hands it
// to GameDataManager; until it does, the catalogue is empty. Plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The catalogue as the save data sees it.
struct ItemCatalogue
{
    /// One character of the catalogue.
    struct Character
    {
        std::string id;
        int32_t Cost = 0;         ///< 0: unlocked from the start
        int32_t BaseUpgLevel = 0; ///< 0: upgrade level 1
    };

    std::vector<std::string> itemIDs;  ///< every catalogue item id (characters and gloves), in order
    std::vector<Character> characters; ///< the characters, in catalogue order

    /// True when `id` is a catalogue item id.
    bool HasItem(const std::string& id) const
    {
        for (const std::string& i : itemIDs)
        {
            if (i == id)
            {
                return true;
            }
        }
        return false;
    }
    /// True when `id` is a character id.
    bool HasCharacter(const std::string& id) const
    {
        for (const Character& c : characters)
        {
            if (c.id == id)
            {
                return true;
            }
        }
        return false;
    }
};
