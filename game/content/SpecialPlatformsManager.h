// Hands out obstacle templates in a sequence: each level starts one further along the obstacle
// list ("OBFPID" in the preferences, stepped when a level is finished) and, once the list has
// been used up ("OBFPIDRAND" = 1), obstacles are drawn at random. Survives restarts.
#pragma once

#include "engine/core/Event.h"
#include "game/content/PlatformCatalogueData.h"
#include "game/framework/IInitCallBack.h"
#include "game/framework/InitProtocol.h"
#include "game/framework/QAV_Singleton.h"

#include <vector>

namespace engine
{
class GameObject;
}

class SpecialPlatformsManager : public QAV_Singleton<SpecialPlatformsManager>, public IInitCallBack
{
public:
    static constexpr const char* SequenceStartKey = "OBFPID";
    static constexpr const char* RandomKey = "OBFPIDRAND";

    /// Set up with the manager.
    ObstacleCollectionData DefaultObstacleCollection;
    std::vector<ObstacleData> currObstaclesList;

    void Init(std::function<void()> callBack) override;
    void OnDestroy() override;

    void LoadDatas() { LoadObstacleData(DefaultObstacleCollection); }
    void LoadObstacleData(const ObstacleCollectionData& collection) { currObstaclesList = collection.obstaclesList; }

    /// Index into the list of the next obstacle (and a step of the sequence); -1 for an empty list.
    int NextObstacleIndex();
    /// The next obstacle's object from the pool; null for an empty list.
    engine::GameObject* GetObstacle();
    /// Starts the handing out again from the level's first obstacle.
    void ResetParams() { obidDelta = 0; }
    /// A finished level moves the sequence one step on (not on a bonus level, nor before it is stored).
    void OnLevelFinished(int level);

    int ObidDelta() const { return obidDelta; }

private:
    int obidDelta = 0;
    engine::SubscriptionId m_levelFinished = 0;
};
