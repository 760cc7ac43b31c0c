// One decorative cloud of the main level's sky: it drifts sideways to its target, fades in and out
// with its distance from the player along the run (visible from 50 to 60 units away) and, at its
// target, goes back to the pool and tells its creator.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

namespace engine
{
class MeshRenderer;
}

class CloudCreator;

class Cloud : public engine::Component, public IResetToDefaults
{
public:
    engine::Vector3 destPos{0, 0, 0};
    float speed = 1.0f;
    bool alive = false;
    // Carried settings, not read.
    bool isStaticInstantiation = false;
    float lifetimeStatic = 0.0f;
    float moveXStatic = 0.0f;

    void Awake() override;
    void OnEnable() override { SetAlpha(0.0f); }
    void Update() override;
    void ResetToDefaults() override;
    /// Drifts to (`targetX`, its y, its z) for `creator` at a speed of 0.25..0.35.
    void Initialize(float targetX, CloudCreator* creator);

    /// Alpha of a cloud `d` units from the player along z: 0 up to 25, rising to 1 at 50, 1 up to
    /// 60, falling to 0 at 80.
    static float AlphaForDistance(float d);
    float Alpha() const;

private:
    void SetAlpha(float a);

    engine::Ref<CloudCreator> initiator;
    engine::Ref<engine::MeshRenderer> mr;
};
