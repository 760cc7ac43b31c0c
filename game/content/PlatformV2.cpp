#include "game/content/PlatformV2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "game/content/EnvironmentManager.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

void PlatformV2::Initialize(const SplinePlatformDetails& details)
{
    platformNumber = details.platformNumber;
    platformType = details.platformType;
    dontReturnToPool = details.dontReturnToPool;
    PrevSpline = details.prevSpline;
    if (details.setDirty && mainSpline)
    {
        mainSpline->Rebuild();
    }
    endJoint = GetEnd();
    isInit = true;
}

float PlatformV2::GetLength() const { return mainSpline ? mainSpline->CalculateLength(0.0, 1.0) : 0.0f; }

SplineJoint PlatformV2::GetEnd() const
{
    if (!mainSpline || mainSpline->PointCount() == 0)
    {
        return {};
    }
    const engine::SplineSample end = mainSpline->Evaluate(1.0);
    return {end.position, end.rotation};
}

void PlatformV2::Update()
{
    if (!isInit || !GameManager::isCreated())
    {
        return;
    }
    engine::GameObject* player = GameManager::Instance()->LocalPlayer.Get();
    if (player == nullptr || platformNumber >= CurrentGame::currPlatformNumber)
    {
        return;
    }
    _offsetFromPlayer = glm::length(endJoint.Position - player->GetTransform().GetPosition());
    if (_offsetFromPlayer > kReturnDistance && dontReturnToPool)
    {
        isInit = false;
        engine::GameObject* self = &GetGameObject();
        ObjectPool::Instance()->ReturnItemToPool(self,
                                                 [self]
                                                 {
                                                     if (EnvironmentManager::isCreated())
                                                     {
                                                         EnvironmentManager::Instance()->ReturnEnvBlock(self);
                                                     }
                                                 });
    }
}

void PlatformV2::ResetToDefaults()
{
    _offsetFromPlayer = 0.0f;
    isInit = false;
    for (const engine::Ref<engine::GameObject>& gate : gatesList)
    {
        if (gate)
        {
            ObjectPool::Instance()->ReturnItemToPool(gate.Get());
        }
    }
    gatesList.clear();
    NextSpline = nullptr;
    PrevSpline = nullptr;
}
