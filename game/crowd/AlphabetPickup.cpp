/*
 * Takes a letter through three phases: bobbing around a stored height, rising once taken, and put
 * away. _isCollected hands its height over from Update to the rise tween, so that they do not both
 * write it. Reuse needs two calls: ResetToDefaults stops the tween and restores the opacity, and
 * Initialize, once the object stands in its place, stores the height and arms it again.
 */
#include "game/crowd/AlphabetPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioManager.h"
#include "game/crowd/CharacterController.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"
#include "game/session/GameManager.h"

#include <cmath>

using namespace engine;

void AlphabetPickup::Initialize()
{
    defY = GetTransform().GetLocalPosition().y;
    _isCollected = false;
}

void AlphabetPickup::ResetToDefaults()
{
    // Must come before the opacity is set, or a running tween's next step would fade the letter
    // again.
    Tweens::KillTweensOf(&GetGameObject());
    SetOpacity(1.0f);
}

void AlphabetPickup::SetOpacity(float opacity)
{
    if (mat)
    {
        mat->SetFloat("_Alpha", opacity);
    }
    if (label)
    {
        label->color.a = opacity;
    }
}

void AlphabetPickup::Update()
{
    if (_isCollected)
    {
        return;
    }
    Transform& t = GetTransform();
    const Vector3 p = t.GetLocalPosition();
    // Adding to the stored height, not the current one, keeps the bob within 0.016 of defY without
    // drift; one swing takes 2π/3, about 2.1 s.
    t.SetLocalPosition({p.x, defY + std::sin(3.0f * static_cast<float>(Time::GameTime())) * 0.016f, p.z});
}

void AlphabetPickup::OnTriggerEnter(Collider& other)
{
    GameManager* gm = GameManager::Instance();
    Rigidbody* body = other.AttachedRigidbody();
    if (_isCollected || gm == nullptr || !gm->isGameInProgress || body == nullptr)
    {
        return;
    }
    // The path drawer stays at the start; the crowd it sends out is what reaches the letters.
    GameObject& toucher = body->GetGameObject();
    const bool player = gm->LocalPlayer && gm->LocalPlayer.Get() == &toucher;
    if (!player && toucher.GetComponent<CharacterController>() == nullptr)
    {
        return;
    }
    // Set before the event goes out, so a second character's touch is ignored and the letter
    // counts once.
    _isCollected = true;
    const std::string& name = GetGameObject().GetName();
    if (!name.empty())
    {
        onAlphabetPickup.Raise(name[0]);
    }
    if (AudioManager* audio = AudioManager::Instance())
    {
        audio->PlayFrequentFXClip("LetterPickup", 0.25f, 1.0f, false);
    }
    Transform* t = &GetTransform();
    const float base = defY;
    GameObject* self = &GetGameObject();
    Ref<AlphabetPickup> ref(this);
    Tweens::Value(0.0f, 1.0f, kRiseSeconds,
                  [t, base, ref](float v)
                  {
                      const Vector3 p = t->GetLocalPosition();
                      // With the cubic ease, half of the time gives v = 0.875: the letter is 1.31
                      // up and its opacity is 0.125.
                      t->SetLocalPosition({p.x, base + v * kRiseHeight, p.z});
                      if (ref)
                      {
                          ref.Get()->SetOpacity(1.0f - v); // fades out as it rises
                      }
                  })
        .SetEase(Ease::OutCubic)
        .SetTarget(self)
        .OnComplete(
            [self]
            {
                // Returning needs both a PoolItem on the object and a pool; otherwise the letter
                // is just switched off.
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
