/*
 * Turns a platform collection into a table of 100 record pointers, then serves platforms by
 * drawing a random slot. A drawn record must pass its first-appearance and spacing limits or the
 * fallback replaces it, and a kind that reaches its maximum count has its slots overwritten with
 * the fallback. Loading must come before picking, since it builds the table and resets the counts
 * and last positions that the picks update.
 */
#include "game/content/PlatformManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/EnvironmentManager.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/progress/GameDataManager.h"

void PlatformManager::LoadDatas() { LoadData(m_defaultCollection); }

void PlatformManager::LoadData(const PlatformCollectionData& collection)
{
    LoadData(collection, GameDataManager::Instance()->GetCurrLevel());
}

void PlatformManager::LoadData(const PlatformCollectionData& collection, int level)
{
    engine::Log::Info("Loading collection: " + collection.name);
    // The table's pointers refer to this member copy, not to the caller's collection, so the
    // argument may be destroyed afterwards. Changing the copy without rebuilding the table would
    // leave them dangling.
    m_CurrentCollectionData = collection;
    m_currPlatformsList.clear();
    m_currPlatformCountDict.clear();
    m_currPlatformIntervalDict.clear();

    const PlatformGroupData* group = nullptr;
    for (const PlatformGroupData& g : m_CurrentCollectionData.platformGroups)
    {
        // Ranges include both ends and the first match wins, so list order decides between
        // overlapping groups.
        if (g.startLevel <= level && (g.endLevel >= level || g.endLevel == -1))
        {
            group = &g;
            break;
        }
    }
    m_currPlatformCountDict[Fallback().type] = 0;
    if (group == nullptr)
    {
        m_currPlatformsList.assign(kPickTableSize, &Fallback());
        return;
    }
    for (const ChancedPlatformData& entry : group->platforms)
    {
        m_currPlatformCountDict.try_emplace(entry.platformData.type, 0);
        // One slot per percent: a chance of 25 adds 25 pointers, stopping once the table is full.
        for (int i = 0; i < entry.chance && static_cast<int>(m_currPlatformsList.size()) < kPickTableSize; ++i)
        {
            m_currPlatformsList.push_back(&entry.platformData);
        }
    }
    // The draws cover 100 slots: a group whose chances fall short would leave draws with no
    // platform, so the missing slots serve the fallback (chances beyond 100 can never be drawn).
    int total = 0;
    for (const ChancedPlatformData& entry : group->platforms)
    {
        total += std::max(entry.chance, 0);
    }
    if (total != kPickTableSize)
    {
        engine::Log::Warning("Platform collection " + collection.name + ": the chances of the group for level " +
                             std::to_string(level) + " add up to " + std::to_string(total) + " instead of 100; " +
                             (total < kPickTableSize ? "the missing picks use the fallback platform"
                                                     : "the chances past 100 are never picked"));
        // Only grows the table: a total of 90 gets ten fallback slots, while at 120 it already
        // holds 100 and stays as is.
        m_currPlatformsList.resize(kPickTableSize, &Fallback());
    }
}

int PlatformManager::CountOf(PlatformType type) const
{
    // Uses find rather than operator[] so that a query never inserts a kind.
    auto it = m_currPlatformCountDict.find(type);
    return it == m_currPlatformCountDict.end() ? 0 : it->second;
}

PlatformPick PlatformManager::PickPlatform(int n)
{
    // Without this refill, the draw below could index past the end of a short table.
    if (m_currPlatformsList.size() < kPickTableSize)
    {
        engine::Log::Error("PlatformManager: the pick table has " + std::to_string(m_currPlatformsList.size()) +
                           " entries (it is built by LoadData); the fallback platform is used");
        m_currPlatformsList.resize(kPickTableSize, &Fallback());
    }
    const PlatformData* data = m_currPlatformsList[static_cast<std::size_t>(engine::Random::Range(0, kPickTableSize))];
    if (data == nullptr || data->prefabs.empty())
    {
        data = &Fallback();
    }
    if (data->canShowAfterPlatforms != 0 && n < data->canShowAfterPlatforms)
    {
        data = &Fallback();
    }
    const int last = m_currPlatformIntervalDict.count(data->type) ? m_currPlatformIntervalDict[data->type] : 0;
    // The gap must exceed minInterval: with 5 and a last pick at 12, n = 17 is refused and 18
    // passes. A kind not yet picked measures from 0.
    if (data->minInterval != 0 && data->minInterval >= n - last)
    {
        data = &Fallback();
    }
    // Recorded after the substitutions, so a refused kind keeps its earlier position and the
    // fallback's kind gets n.
    m_currPlatformIntervalDict[data->type] = n;

    PlatformPick pick;
    pick.data = data;
    pick.type = data->type;
    if (data->prefabs.size() > 1)
    {
        std::vector<RandomValueChance> chances;
        for (std::size_t i = 0; i < data->prefabs.size(); ++i)
        {
            chances.emplace_back(static_cast<std::int32_t>(i), data->prefabs[i].chance);
        }
        const int id = QAV_Utilities::GetIdOfValueChances(chances);
        // A negative id means no choice was made, and the first template is used.
        pick.prefab = data->prefabs[static_cast<std::size_t>(id < 0 ? 0 : id)].prefab;
    }
    else if (!data->prefabs.empty())
    {
        pick.prefab = data->prefabs.front().prefab;
    }
    else
    {
        engine::Log::Error("PlatformManager: the fallback platform has no template; nothing can be placed");
    }

    int& count = m_currPlatformCountDict[data->type];
    ++count;
    // The pick that reaches the limit is still returned; only later draws change. The fallback is
    // recognised by address, so its own maxCount never applies.
    if (data->maxCount != 0 && count >= data->maxCount && data != &Fallback())
    {
        for (const PlatformData*& entry : m_currPlatformsList)
        {
            // Matches by kind, so separate entries sharing a type are retired together.
            if (entry != nullptr && entry->type == data->type)
            {
                entry = &Fallback();
            }
        }
    }
    return pick;
}

PlatformType PlatformManager::GetPlatform(engine::GameObject*& platform)
{
    PlatformPick pick = PickPlatform(EnvironmentManager::Instance()->TotalBlkCount());
    // Set to null when the pick has no template name, so callers must check it even though a kind
    // is returned.
    platform =
        pick.prefab.name.empty() ? nullptr : ObjectPool::Instance()->GetItemFromPool(pick.prefab.tag, pick.prefab.name);
    return pick.type;
}

engine::GameObject* PlatformManager::GetFinishPlatform()
{
    // Bypasses the pick table, so finish platforms affect neither counts nor spacing.
    return ObjectPool::Instance()->GetItemFromPool(m_FinishPlatform.tag, m_FinishPlatform.name);
}
