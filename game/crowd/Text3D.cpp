/*
 * Shows a message on a label and runs three tweens side by side: sideways drift, rise and fade.
 * The fade lasts longest, so its completion ends the show. Both moves start from the current local
 * position, so the object must be placed before Init is called.
 */
#include "game/crowd/Text3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenService.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

void Text3D::Init(const std::string& msg, float fontSize, float yDelta, float xDelta)
{
    GameObject* self = &GetGameObject();
    // A label reused early may still have tweens running; an old fade would keep writing alpha and
    // its completion would put the label away too soon.
    Tweens::KillTweensOf(self);
    Tweens::KillTweensOf(&GetTransform());
    if (textMesh)
    {
        // White also restores the alpha a finished fade left at 0.
        textMesh->color = Color::White();
        textMesh->SetText(msg);
        textMesh->fontSize = fontSize;
    }
    Transform& t = GetTransform();
    if (xDelta != 0.0f)
    {
        Tweens::LocalMoveAxis(t, 0, t.GetLocalPosition().x + xDelta, 0.75f).SetEase(Ease::OutCubic);
    }
    Tweens::LocalMoveAxis(t, 1, t.GetLocalPosition().y + yDelta, kRiseSeconds).SetEase(Ease::OutSine);
    Ref<TextLabel> label = textMesh;
    Tweens::Value(1.0f, 0.0f, kFadeSeconds,
                  [label](float a)
                  {
                      if (label)
                      {
                          label->color.a = a;
                      }
                  })
        .SetEase(Ease::InCubic)
        .SetTarget(self)
        .OnComplete(
            [self]
            {
                if (self->GetComponent<PoolItem>() != nullptr && ObjectPool::Instance() != nullptr)
                {
                    ObjectPool::Instance()->ReturnItemToPool(self);
                }
                else
                {
                    self->SetActive(false);
                }
            });
}
