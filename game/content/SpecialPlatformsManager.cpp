/*
 * Chooses which obstacle a run gets next. The index is a stored start plus obidDelta, the number
 * of draws so far, or a random one once the random flag is stored. Finishing a level moves the
 * stored start, while ResetParams sets the draw count back to zero, so both are needed for a level
 * to begin one obstacle further on.
 */
#include "game/content/SpecialPlatformsManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

void SpecialPlatformsManager::Init(std::function<void()> callBack)
{
    currObstaclesList = DefaultObstacleCollection.obstaclesList;
    // An id of 0 means not subscribed, so calling Init again does not count a finished level
    // twice.
    if (m_levelFinished == 0)
    {
        m_levelFinished = GameManager::onLevelFinished.Subscribe([this](int level) { OnLevelFinished(level); });
    }
    CompleteInit(GetGameObject(), callBack, InitOrder::CallbackThenUnregister);
}

void SpecialPlatformsManager::OnDestroy()
{
    if (m_levelFinished != 0)
    {
        GameManager::onLevelFinished.Unsubscribe(m_levelFinished);
        m_levelFinished = 0;
    }
}

int SpecialPlatformsManager::NextObstacleIndex()
{
    const int count = static_cast<int>(currObstaclesList.size());
    if (count == 0)
    {
        engine::Log::Error("SpecialPlatformsManager: the obstacle list is empty; no obstacle is handed out");
        return -1;
    }
    int index = 0;
    if (GetInt(RandomKey, 0) != 0)
    {
        index = engine::Random::Range(0, count);
    }
    else
    {
        // A stored start outside the list (a shorter list than last time) wraps round it.
        index = ((GetInt(SequenceStartKey, 0) + obidDelta) % count + count) % count;
    }
    // The first draw writes back the index really used. With 5 obstacles and a stored start of 7,
    // the index is 2 and 2 is stored, so the next level steps on from there.
    if (obidDelta == 0)
    {
        SetInt(SequenceStartKey, index);
    }
    ++obidDelta;
    return index;
}

engine::GameObject* SpecialPlatformsManager::GetObstacle()
{
    const int index = NextObstacleIndex();
    if (index < 0)
    {
        return nullptr;
    }
    const PoolTemplate& t = currObstaclesList[static_cast<std::size_t>(index)].prefab;
    return ObjectPool::Instance()->GetItemFromPool(t.tag, t.name);
}

void SpecialPlatformsManager::OnLevelFinished(int level)
{
    (void)level;
    if (CurrentGame::isBonusLevel)
    {
        return;
    }
    const int start = GetInt(SequenceStartKey, -1);
    if (start == -1)
    {
        return;
    }
    // With 5 obstacles, finishing a level that started at 4 gives 5 >= 5 and turns random drawing
    // on. Nothing here turns it off again.
    if (start + 1 >= static_cast<int>(currObstaclesList.size()))
    {
        SetInt(RandomKey, 1);
    }
    SetInt(SequenceStartKey, start + 1);
}
