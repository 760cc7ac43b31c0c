/*
 * The manager half listens for knock-outs and the puff half times its own life. The two meet only
 * in the pool: Spawn takes and places an item, and the item's OnEnable clears it and starts the
 * timer that gives it back. Both halves undo in OnDisable what OnEnable set up.
 */
#include "game/effects/KnockOutPuff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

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
    if (go == nullptr || go->GetComponent<KnockOutPuff>() == nullptr)
    {
        return nullptr;
    }
    // Raises the puff 0.8 units above the reported point: a hit at height 0 shows it at 0.8.
    go->GetTransform().SetPosition(pos + Vector3(0.0f, 0.8f, 0.0f));
    return go;
}

void KnockOutPuff::OnEnable()
{
    if (auto* ps = GetComponent<ParticleSystem>())
    {
        ps->Stop(true, true); // a reused puff starts from nothing
    }
    GameObject* self = &GetGameObject();
    // The timer is bound to this component as its target, which lets OnDisable cancel it; a puff
    // switched off early is then not returned by a leftover call during its next use.
    Tweens::DelayedCall(kLifeSeconds,
                        [self]
                        {
                            if (self->GetComponent<PoolItem>() != nullptr && ObjectPool::Instance() != nullptr)
                            {
                                ObjectPool::Instance()->ReturnItemToPool(self);
                            }
                            else
                            {
                                // A puff that is not a pool item, or has no pool to go to, is only
                                // switched off.
                                self->SetActive(false);
                            }
                        })
        .SetTarget(this);
}

void KnockOutPuff::OnDisable() { Tweens::KillTweensOf(this); }
