// A run platform built around one main spline: numbered and linked to its neighbours' splines by
// the run generator, it keeps a copy of its spline's end joint and, once the player has passed it
// and is more than 50 units from that end, goes back to the pool (when the generator asked so).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/ISplinePlatform.h"
#include "game/framework/IInitCallBack.h"

#include <vector>

namespace engine
{
class Spline;
}

/// A spline's end: where the next platform starts and how it is turned.
struct SplineJoint
{
    engine::Vector3 Position{0, 0, 0};
    engine::Quaternion Rotation{1, 0, 0, 0};
};

class PlatformV2 : public engine::Component, public ISplinePlatform, public IResetToDefaults
{
public:
    /// Distance from the end joint past which a passed platform goes back to the pool.
    static constexpr float kReturnDistance = 50.0f;

    /// Never raised; cleared when a platform is destroyed.
    static inline engine::Event<> EventOnCheckpointReached;

    // Set up with the platform.
    engine::Ref<engine::Spline> mainSpline;
    float LevelEditorYOffset = 0.0f;

    void Update() override;
    void OnDestroy() override { EventOnCheckpointReached.Clear(); }

    std::int32_t GetPlatformNumber() const override { return platformNumber; }
    engine::Spline* GetMainSpline() const override { return mainSpline.Get(); }
    engine::Spline* GetNextSpline() const override { return NextSpline.Get(); }
    void SetNextSplne(engine::Spline* next) override { NextSpline = next; }
    engine::Spline* GetPrevSpline() const { return PrevSpline.Get(); }
    engine::GameObject* GetPlatformObject() override { return &GetGameObject(); }
    float GetZOffsetFromPlayer() const override { return _offsetFromPlayer; }
    void Initialize(const SplinePlatformDetails& details) override;
    float GetLength() const override;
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

private:
    float _offsetFromPlayer = 0.0f;
    bool isInit = false;
    std::int32_t platformNumber = 0;
    PlatformType platformType = PlatformType::Normal;
    bool dontReturnToPool = false;
    SplineJoint endJoint;
    engine::Ref<engine::Spline> PrevSpline;
    engine::Ref<engine::Spline> NextSpline;
};
