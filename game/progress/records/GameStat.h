// One named integer counter of the statistics (best score, play count, ...), stored in the save
// file's statistics map with its five private members. Plain record: changing it raises nothing
// and writes nothing; the statistics manager does that.
#pragma once

#include <cstdint>
#include <string>

/// A statistic: id, display name, count, icon id and visibility.
class GameStat
{
public:
    GameStat() = default;
    /// A statistic with every member given.
    GameStat(std::string id, std::string descr, int32_t count, std::string iconID, bool visible)
        : statID(std::move(id)), statDescr(std::move(descr)), statCount(count), statIconID(std::move(iconID)),
          isVisible(visible)
    {
    }

    /// The stat id, also its key in the map.
    const std::string& ID() const { return statID; }
    /// The display name.
    const std::string& Description() const { return statDescr; }
    /// The value.
    int32_t Count() const { return statCount; }
    /// The icon id ("" for every defined stat).
    const std::string& IconID() const { return statIconID; }
    /// Whether a statistics display shows it.
    bool IsVisible() const { return isVisible; }
    /// Adds `amount`; the count saturates at the int32 limits instead of wrapping.
    void IncreaseStatValue(int32_t amount);
    /// Subtracts `amount`, never going below 0.
    void DecreaseStatValue(int32_t amount);
    /// Sets the count.
    void SetCount(int32_t c) { statCount = c; }

private:
    std::string statID;
    std::string statDescr;
    int32_t statCount = 0;
    std::string statIconID;
    bool isVisible = false;
};
