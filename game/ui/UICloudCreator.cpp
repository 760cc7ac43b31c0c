/*
 * Spawns clouds on a real-time schedule and sets up each one before handing it to its own tweens.
 * Update decides when, and GenerateCloud draws the random values and passes them to the cloud's
 * Init.
 */
#include "game/ui/UICloudCreator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/ui/UICloud.h"

using namespace engine;

int UICloudCreator::RoundCloudSize(int size)
{
    const int rem = size % 10;
    // The remainder decides the direction: 26 becomes 30, while 25 becomes 20.
    return rem > 5 ? size + (10 - rem) : size - rem;
}

float UICloudCreator::CloudAlpha(int size)
{
    // The slope is 0.6 / 40 = 0.015 per unit, so size 70 gives 0.4 + 50 * 0.015 = 1.15.
    return QAV_Utilities::GetLinearlyInterpolatedYForX(static_cast<float>(size), 20.0f, 0.4f, 60.0f, 1.0f, false);
}

// Making the next cloud due immediately lets the first Update spawn one without waiting an
// interval.
void UICloudCreator::Start() { nextCloudTime = Time::RealtimeSinceStartup(); }

void UICloudCreator::Update()
{
    const double now = Time::RealtimeSinceStartup();
    if (now >= nextCloudTime)
    {
        lastCloudTime = now;
        // The next time counts from now, so a long stall yields one cloud and not a burst. It is
        // set before spawning, so an empty pool is tried again only after a full interval.
        nextCloudTime = now + Random::Range(minInterval, maxInterval);
        GenerateCloud();
    }
}

GameObject* UICloudCreator::GenerateCloud()
{
    GameObject* item = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_Cloud");
    if (!item)
    {
        return nullptr;
    }
    Transform& t = item->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(Quaternion(1, 0, 0, 0));
    const int size = RoundCloudSize(Random::Range(minSize, maxSize + 1));
    if (auto* rt = item->GetComponent<ui::RectTransform>())
    {
        rt->sizeDelta = {static_cast<float>(size), static_cast<float>(size)};
        // This has to come before Init, which measures the drift from the x set here.
        rt->anchoredPosition = {0.0f, static_cast<float>(Random::Range(-15, 25))};
    }
    if (auto* cloud = item->GetComponent<UICloud>())
    {
        cloud->Init(Random::Range(minLifetime, maxLifetime), Random::Range(minMoveX, maxMoveX), CloudAlpha(size));
    }
    return item;
}
