// The fourteen object tags by which pools and triggers address objects. GameTags indexes the
// table of tag texts in Tags; note the enumerator PersistenObject names the text "PersistentObject".
#pragma once

#include <array>
#include <string>

enum class GameTags
{
    Player = 0,
    UI = 1,
    PersistenObject = 2,
    EnvBlock = 3,
    FX = 4,
    Pickup = 5,
    Misc = 6,
    Alphabet = 7,
    Obstacle = 8,
    Character = 9,
    Platform = 10,
    Gate = 11,
    Water = 12,
    Multiplier = 13
};

class Tags
{
public:
    /// The tag texts, indexed by GameTags.
    static inline const std::array<std::string, 14> TagValues = {
        "Player",   "UI",       "PersistentObject", "EnvBlock", "FX",   "Pickup", "Misc",
        "Alphabet", "Obstacle", "Character",        "Platform", "Gate", "Water",  "Multiplier"};

    /// The tag text of `tag`.
    static const std::string& GetTagFor(GameTags tag) { return TagValues[static_cast<std::size_t>(tag)]; }
};
