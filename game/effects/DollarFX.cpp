/*
 * Plays the cash sign's rise and turn together, then holds it and puts the object away. Init
 * resets angle and alpha before Animate starts the tweens, and the rise begins at the current
 * local height, so the object must be placed first.
 */
#include "game/effects/DollarFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

void DollarFX::Init()
{
    // Clears a show still in progress; its pending steps would otherwise act on the new one.
    Tweens::KillTweensOf(this);
    Tweens::KillTweensOf(&GetTransform());
    GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    SetAlpha(1.0f);
    Animate();
}

void DollarFX::SetAlpha(float val)
{
    if (!mr)
    {
        return;
    }
    Material& m = mr->GetMaterial();
    Color c = m.GetColor();
    c.a = val;
    m.SetColor(c);
}

void DollarFX::Animate()
{
    Transform& t = GetTransform();
    GameObject* self = &GetGameObject();
    Tweens::LocalMoveAxis(t, 1, t.GetLocalPosition().y + 1.0f, kRiseSeconds)
        .SetEase(Ease::OutQuad)
        .SetTarget(this)
        .OnComplete(
            [this, self]
            {
                // Targeted at this component like the rise, so a new Init during the hold also
                // cancels the pending return. Rise and hold make 0.5 + 0.5 = 1 s, and the turn
                // ends earlier, at 0.35 s.
                Tweens::DelayedCall(kHoldSeconds,
                                    [self]
                                    {
                                        if (self->GetComponent<PoolItem>() != nullptr &&
                                            ObjectPool::Instance() != nullptr)
                                        {
                                            ObjectPool::Instance()->ReturnItemToPool(self);
                                        }
                                        else
                                        {
                                            self->SetActive(false);
                                        }
                                    })
                    .SetTarget(this);
            });
    // A quarter turn about its own up axis, from -90 to 0 degrees.
    Tweens::LocalRotate(t, {0.0f, 0.0f, 0.0f}, kTurnSeconds).SetTarget(this);
}
