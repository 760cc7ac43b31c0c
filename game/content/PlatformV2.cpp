/*
 * Runs the pooled life of a platform. Initialize takes the run generator's details, prepares the
 * main spline, makes the gates and lays out the pickups; from then on Update measures how far the
 * player is from the platform's end. Once the platform is passed and far enough behind, Update
 * hands it to the object pool. ResetToDefaults gives back the gates and drops the neighbour links,
 * which leaves the object ready for another Initialize.
 */
#include "game/content/PlatformV2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/Gate.h"
#include "game/crowd/PickupGeneratorSplined.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

#include <algorithm>

SplineHelper* PlatformV2::GetMainSpline() const { return mainSpline.Get(); }
SplineHelper* PlatformV2::GetNextSpline() const { return NextSpline.Get(); }
void PlatformV2::SetNextSplne(SplineHelper* next) { NextSpline = next; }
SplineHelper* PlatformV2::GetPrevSpline() const { return PrevSpline.Get(); }

void PlatformV2::Initialize(const SplinePlatformDetails& details)
{
    platformNumber = details.platformNumber;
    platformType = details.platformType;
    dontReturnToPool = details.dontReturnToPool;
    // The spline has to be initialised before its end joint is copied below, because
    // SplineHelper::Init is what rebuilds the spline and evaluates its joints.
    if (mainSpline)
    {
        mainSpline->Init(this);
    }
    PrevSpline = details.prevSpline;
    endJoint = mainSpline ? mainSpline->GetEndJoint() : SplineJoint{};
    isInit = true;
    // Gates are made only while the list is empty, so a second Initialize without a
    // ResetToDefaults in between does not double them.
    if (gatesList.empty())
    {
        for (const PlatformGateSetup& g : gateSetups)
        {
            CreateGate(g.type, g.amount, g.localPosition);
        }
    }
    for (const engine::Ref<PickupGeneratorSplined>& pug : pugs)
    {
        if (pug)
        {
            pug->Init();
        }
    }
    if (details.setDirty && mainSpline)
    {
        mainSpline->ForceDirtySpline();
    }
}

void PlatformV2::RegisterPickupGenerator(PickupGeneratorSplined* pug)
{
    if (pug != nullptr && std::find(pugs.begin(), pugs.end(), pug) == pugs.end())
    {
        pugs.emplace_back(pug);
    }
}

engine::GameObject* PlatformV2::CreateGate(GateType gtype, int amt, const engine::Vector3& pos)
{
    engine::GameObject* go = ObjectPool::Instance()->GetItemFromPool(GameTags::Gate, "Gate");
    if (go == nullptr)
    {
        engine::Log::Error("PlatformV2 \"" + GetGameObject().GetName() + "\": the pool has no \"Gate\"; no gate made");
        return nullptr;
    }
    // Parenting comes first because the position and rotation set next are local to the platform.
    go->GetTransform().SetParent(&GetTransform(), false);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    if (auto* gate = go->GetComponent<Gate>())
    {
        gate->Init(gtype, amt);
    }
    // Kept so that ResetToDefaults can return the gate to the pool; this happens even when the
    // object has no Gate component.
    gatesList.emplace_back(go);
    return go;
}

float PlatformV2::GetLength() const { return mainSpline ? mainSpline->GetWorldDistance() : 0.0f; }

SplineJoint PlatformV2::GetEnd() const { return mainSpline ? mainSpline->GetEndJointRaw() : SplineJoint{}; }

void PlatformV2::Update()
{
    if (!isInit || !GameManager::isCreated())
    {
        return;
    }
    engine::GameObject* player = GameManager::Instance()->LocalPlayer.Get();
    // Only platforms numbered below the player's current one go on: with the player on platform 4,
    // platform 3 can be returned but 4 and 5 cannot.
    if (player == nullptr || platformNumber >= CurrentGame::currPlatformNumber)
    {
        return;
    }
    _offsetFromPlayer = glm::length(endJoint.Position - player->GetTransform().GetPosition());
    // A true dontReturnToPool is what lets the platform go back; with false it stays where it is,
    // however far away the player gets.
    if (_offsetFromPlayer > kReturnDistance && dontReturnToPool)
    {
        // Cleared before the return is requested, so a later Update stops at its first check and
        // does not ask twice.
        isInit = false;
        engine::GameObject* self = &GetGameObject();
        engine::Ref<SplineHelper> spline = mainSpline;
        ObjectPool::Instance()->ReturnItemToPool(self,
                                                 [self, spline]
                                                 {
                                                     if (EnvironmentManager::isCreated())
                                                     {
                                                         EnvironmentManager::Instance()->ReturnEnvBlock(self);
                                                     }
                                                     if (spline)
                                                     {
                                                         spline->ResetSpine();
                                                     }
                                                 });
    }
}

void PlatformV2::ResetToDefaults()
{
    _offsetFromPlayer = 0.0f;
    isInit = false;
    for (const engine::Ref<PickupGeneratorSplined>& pug : pugs)
    {
        if (pug)
        {
            pug->ResetToDefaults();
        }
    }
    // Gates are pool items of their own and are returned one by one. Emptying the list afterwards
    // is what makes the next Initialize create gates again.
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
