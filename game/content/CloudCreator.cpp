/*
 * Spawns pooled clouds around this object and then lets them go. OnEnable starts the count and the
 * timer, Update makes a cloud whenever the timer is due and the count allows it, and MakeCloud
 * places it, detaches it and hands it a target. Each cloud calls CloudDone on arrival, which
 * lowers the count and so makes room for another.
 */
#include "game/content/CloudCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "game/content/Cloud.h"
#include "game/framework/GameLevels.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

void CloudCreator::OnEnable()
{
    if (engine::SceneManager::GetActiveScene().GetName() != ToString(GameLevels::MainLevel))
    {
        return;
    }
    cloudCount = 0;
    // Due at once: the next Update makes a cloud without waiting for the delayed batch below.
    nextCloudTime = engine::Time::RealtimeSinceStartup();
    engine::TweenService::DelayedCall(delay,
                                      [self = engine::Ref<CloudCreator>(this)]
                                      {
                                          // The creator may be gone when the delay ends, so the
                                          // call holds a Ref and tests it.
                                          if (self)
                                          {
                                              for (int i = 0; i < self->initClouds; ++i)
                                              {
                                                  self->MakeCloud(false);
                                              }
                                          }
                                      });
}

void CloudCreator::Update()
{
    // The limit is inclusive: with maxClouds at 3, a count of 3 still lets a fourth cloud be made.
    if (engine::Time::RealtimeSinceStartup() >= nextCloudTime && cloudCount <= maxClouds)
    {
        MakeCloud(true);
    }
}

void CloudCreator::MakeCloud(bool scaleFade)
{
    const double now = engine::Time::RealtimeSinceStartup();
    lastCloudTime = now;
    // The next time is set before the pool is asked, so a failed request waits a full interval
    // instead of retrying every frame.
    nextCloudTime = now + engine::Random::Range(minInterval, maxInterval);
    const std::string name = std::string("Cloud_") + (engine::Random::Range(0, 2) == 0 ? "1" : "2");
    engine::GameObject* cloud = ObjectPool::Instance()->GetItemFromPool(GameTags::Misc, name);
    if (cloud == nullptr)
    {
        return;
    }
    engine::Transform& t = cloud->GetTransform();
    t.SetParent(&GetGameObject().GetTransform(), false);
    t.SetLocalScale({0, 0, 0});
    t.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    const float s = engine::Random::Range(minScale, maxScale);
    // The wider spread applies once more clouds are out than initClouds; with 1, that is from the
    // third cloud on.
    if (initClouds < cloudCount)
    {
        t.SetLocalPosition({static_cast<float>(engine::Random::Range(-50, 50)), engine::Random::Range(10.0f, 30.0f),
                            engine::Random::Range(-30.0f, 30.0f)});
    }
    else
    {
        t.SetLocalPosition({static_cast<float>(engine::Random::Range(-25, 25)),
                            static_cast<float>(engine::Random::Range(10, 25)), engine::Random::Range(-25.0f, 25.0f)});
    }
    if (scaleFade)
    {
        engine::Ref<engine::GameObject> ref(cloud);
        engine::TweenService::To([ref] { return ref ? ref->GetTransform().GetLocalScale() : engine::Vector3(0); },
                                 [ref](engine::Vector3 v)
                                 {
                                     if (ref)
                                     {
                                         ref->GetTransform().SetLocalScale(v);
                                     }
                                 },
                                 engine::Vector3(s), 1.0f);
    }
    else
    {
        t.SetLocalScale(engine::Vector3(s));
    }
    // Detached with its world pose kept, so the cloud does not move along with this object.
    // Initialize comes after this and reads that world position.
    t.SetParent(nullptr, true);
    if (auto* c = cloud->GetComponent<Cloud>())
    {
        c->Initialize(engine::Random::Range(minMoveX, maxMoveX), this);
    }
    ++cloudCount;
}
