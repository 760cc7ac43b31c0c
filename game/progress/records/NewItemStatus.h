// The badge state of a catalogue item (character or glove), stored per item id in the save file.
// Plain enumeration; the save file holds it as an enumeration record with the int32 `value__`.
#pragma once

#include <cstdint>

/// Badge state of one catalogue item.
enum class NewItemStatus : int32_t
{
    Locked = 0,
    New = 1,
    Checked = 2,
};
