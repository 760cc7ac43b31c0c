/*
 * Moves one pooled cloud towards a fixed point and sets its material's alpha from the z distance
 * to the local player. Initialize must run after the cloud has been placed, because the target
 * takes its y and z from the current position; it also sets alive, without which Update does
 * nothing.
 */
#include "game/content/Cloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/CloudCreator.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"

#include <cmath>

void Cloud::Awake() { mr = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true); }

float Cloud::AlphaForDistance(float d)
{
    // Both ramps run past their ends and the clamp cuts them: 40 gives 0.6, 60 gives 1.4 and so 1,
    // 70 gives 0.5.
    const float a = d <= 60.0f ? engine::Mathf::LerpUnclamped(0.0f, 1.0f, (d - 25.0f) / 25.0f)
                               : engine::Mathf::LerpUnclamped(1.0f, 0.0f, (d - 60.0f) / 20.0f);
    return engine::Mathf::Clamp01(a);
}

void Cloud::SetAlpha(float a)
{
    if (mr)
    {
        engine::Color c = mr->GetMaterial().GetColor();
        c.a = a;
        mr->GetMaterial().SetColor(c);
    }
}

float Cloud::Alpha() const { return mr ? mr->GetMaterial().GetColor().a : 0.0f; }

void Cloud::Initialize(float targetX, CloudCreator* creator)
{
    const engine::Vector3 at = GetGameObject().GetTransform().GetPosition();
    destPos = {targetX, at.y, at.z};
    alive = true;
    initiator = creator;
    speed = engine::Random::Range(0.25f, 0.35f);
}

void Cloud::Update()
{
    if (!alive)
    {
        return;
    }
    engine::Transform& t = GetGameObject().GetTransform();
    t.SetPosition(engine::MoveTowards(t.GetPosition(), destPos, engine::Time::DeltaTime() * speed * 2.0f));
    // Without a local player the cloud keeps drifting but neither fades nor finishes, so it stays
    // out of the pool until there is one.
    if (!GameManager::isCreated() || !GameManager::Instance()->LocalPlayer)
    {
        return;
    }
    const float d = std::fabs(t.GetPosition().z - GameManager::Instance()->LocalPlayer->GetTransform().GetPosition().z);
    SetAlpha(AlphaForDistance(d));
    if (glm::length(t.GetPosition() - destPos) <= 0.1f)
    {
        alive = false;
        if (initiator)
        {
            initiator->CloudDone();
        }
        initiator = nullptr;
        ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
    }
}

void Cloud::ResetToDefaults()
{
    isStaticInstantiation = false;
    alive = false;
    SetAlpha(0.0f);
}
