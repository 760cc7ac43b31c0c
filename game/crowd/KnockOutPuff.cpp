/*
 * Shows a pooled puff of particles wherever a character hits an obstacle. The static Spawn places
 * the object and Play runs it, then Play's own delayed call hands it back to the pool.
 */
#include "game/crowd/KnockOutPuff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

using namespace engine;

void KnockOutPuffs::OnEnable()
{
    m_hit = PathManager::onCharacterHitObstacle.Subscribe([](Vector3 pos) { Spawn(pos); });
}

void KnockOutPuffs::OnDisable() { PathManager::onCharacterHitObstacle.Unsubscribe(m_hit); }

GameObject* KnockOutPuffs::Spawn(Vector3 pos)
{
    ObjectPool* pool = ObjectPool::Instance();
    GameObject* go = pool ? pool->GetItemFromPool(GameTags::FX, "KnockOutPuff") : nullptr;
    KnockOutPuff* puff = go ? go->GetComponent<KnockOutPuff>() : nullptr;
    if (puff == nullptr)
    {
        return nullptr;
    }
    // Raised 0.8 units above the reported position.
    go->GetTransform().SetPosition(pos + Vector3(0.0f, 0.8f, 0.0f));
    puff->Play();
    return go;
}

void KnockOutPuff::Play()
{
    GameObject* self = &GetGameObject();
    // A reused object may still carry the delayed return of an earlier Play, which would cut this
    // one short.
    Tweens::KillTweensOf(self);
    if (auto* ps = GetComponent<ParticleSystem>())
    {
        ps->Clear();
        ps->Emit(14);
    }
    Tweens::DelayedCall(kLifeSeconds, [self] { ObjectPool::Instance()->ReturnItemToPool(self); }).SetTarget(self);
}
