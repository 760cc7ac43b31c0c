// The outcome of a merge-friendly read: every record that mapped, plus one line per record or map
// entry that was dropped and why. Lets a loader keep all good progress when one record is bad.
#pragma once

#include <string>
#include <vector>

/// Records read from a file and what was dropped on the way.
template <class T> struct PartialRead
{
    T data;                           ///< every record that mapped; dropped ones are null or absent
    std::vector<std::string> dropped; ///< "SaveData.GameStats[\"STAT_X\"].statCount: expected Int32, found Boolean"
};
