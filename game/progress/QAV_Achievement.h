// One achievement: its games-service id, the statistic it follows, the threshold and how the
// statistic is compared with it. Plain record with a local flag; it never reports anything (the
// achievements manager does).
#pragma once

#include <cstdint>
#include <string>

/// An achievement bound to one statistic.
class QAV_Achievement
{
public:
    /// How the statistic is compared with the threshold.
    enum class UnlockCriteria : int32_t
    {
        GT = 0,
        LT = 1,
        EQ = 2,
    };
    /// Whether it completes at once or step by step.
    enum class AchievementType : int32_t
    {
        Normal = 0,
        Incremental = 1,
    };

    /// An achievement with every member given.
    QAV_Achievement(std::string AchID, bool Achieved, std::string StatID, int32_t count, UnlockCriteria criteria,
                    AchievementType type)
        : id(std::move(AchID)), isAchieved(Achieved), associatedStatID(std::move(StatID)), unlockCount(count),
          unlockCriteria(criteria), achievementType(type)
    {
    }

    /// The games-service identifier.
    const std::string& ID() const { return id; }
    /// The local flag.
    bool IsAchieved() const { return isAchieved; }
    /// The stat id it follows.
    const std::string& AssociatedStatID() const { return associatedStatID; }
    /// The threshold.
    int32_t UnlockCount() const { return unlockCount; }
    /// How the stat is compared with the threshold.
    UnlockCriteria Criteria() const { return unlockCriteria; }
    /// Normal or incremental.
    AchievementType AchieveType() const { return achievementType; }

    /// Copies the local flag from `ach`.
    void UpdateDetails(const QAV_Achievement& ach) { isAchieved = ach.isAchieved; }
    /// Sets the local flag.
    void SetAchievementStatus(bool status) { isAchieved = status; }
    /// True when a statistic of value `v` meets the condition.
    bool ConditionHolds(int32_t v) const
    {
        switch (unlockCriteria)
        {
        case UnlockCriteria::GT: return v > unlockCount;
        case UnlockCriteria::LT: return v < unlockCount;
        case UnlockCriteria::EQ: return v == unlockCount;
        }
        return false;
    }

private:
    std::string id;
    bool isAchieved = false;
    std::string associatedStatID;
    int32_t unlockCount = 0;
    UnlockCriteria unlockCriteria = UnlockCriteria::GT;
    AchievementType achievementType = AchievementType::Normal;
};
