// A run platform built around one main spline: numbered and linked to its neighbours' splines by
// the run generator, it keeps a copy of its spline's end joint and, once the player has passed it
// and is more than 50 units from that end, goes back to the pool (when the generator asked so).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/ISplinePlatform.h"
#include "game/content/SplineJoint.h"
#include "game/crowd/GateType.h"
#include "game/framework/IInitCallBack.h"

#include <vector>

class PickupGeneratorSplined;
class SplineHelper;

/// A gate a platform template carries: made from the gate pool when the platform is placed.
struct PlatformGateSetup
{
    GateType type = GateType::Addition;
    int amount = 1;
    engine::Vector3 localPosition{0, 0, 0};
};

class PlatformV2 : public engine::Component, public ISplinePlatform, public IResetToDefaults
{
public:
    /// Distance from the end joint past which a passed platform goes back to the pool.
    static constexpr float kReturnDistance = 50.0f;

    /// Never raised; cleared when a platform is destroyed.
    static inline engine::Event<> EventOnCheckpointReached;

    // Set up with the platform.
    /// The platform's main spline (set on the template).
    engine::Ref<SplineHelper> mainSpline;
    float LevelEditorYOffset = 0.0f;
    /// The gates made on the platform each time it is placed (none on most templates).
    std::vector<PlatformGateSetup> gateSetups;

    void Update() override;
    void OnDestroy() override { EventOnCheckpointReached.Clear(); }

    std::int32_t GetPlatformNumber() const override { return platformNumber; }
    SplineHelper* GetMainSpline() const override;
    SplineHelper* GetNextSpline() const override;
    void SetNextSplne(SplineHelper* next) override;
    SplineHelper* GetPrevSpline() const;
    engine::GameObject* GetPlatformObject() override { return &GetGameObject(); }
    float GetZOffsetFromPlayer() const override { return _offsetFromPlayer; }
    void Initialize(const SplinePlatformDetails& details) override;
    float GetLength() const override;
    /// Adds a pickup generator placed on the platform (once); placing the platform lays it out.
    void RegisterPickupGenerator(PickupGeneratorSplined* pug);
    const std::vector<engine::Ref<PickupGeneratorSplined>>& PickupGenerators() const { return pugs; }
    /// The main spline's current end joint (the origin without a spline).
    SplineJoint GetEnd() const;
    engine::Vector3 GetEndPos() const { return GetEnd().Position; }
    engine::Quaternion GetEndRotation() const { return GetEnd().Rotation; }
    /// Called by a follower reaching the end of the spline; nothing happens.
    void OnEndSplineReached() {}
    void ResetToDefaults() override;

    bool IsInit() const { return isInit; }
    PlatformType GetPlatformType() const { return platformType; }
    bool DontReturnToPool() const { return dontReturnToPool; }
    const SplineJoint& EndJoint() const { return endJoint; }
    std::vector<engine::Ref<engine::GameObject>> gatesList;

    /// The gate pool's "Gate" at local `pos` with type and amount; null when the pool has none.
    engine::GameObject* CreateGate(GateType gtype, int amt, const engine::Vector3& pos);

private:
    float _offsetFromPlayer = 0.0f;
    bool isInit = false;
    std::int32_t platformNumber = 0;
    PlatformType platformType = PlatformType::Normal;
    bool dontReturnToPool = false;
    SplineJoint endJoint;
    engine::Ref<SplineHelper> PrevSpline;
    engine::Ref<SplineHelper> NextSpline;
    std::vector<engine::Ref<PickupGeneratorSplined>> pugs;
};
