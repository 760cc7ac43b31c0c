/*
 * Bobs a collectable up and down until the first player body touches it, then announces its type,
 * amount and position, plays the matching sound and puts the object away. Initialize must run
 * after the object is placed, because it records the resting height and clears the collected flag
 * that both Update and the trigger check.
 */
#include "game/crowd/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/crowd/Text3D.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

#include <cmath>

using namespace engine;

void Pickup::Initialize(PickupType ptype, int amt, bool showText)
{
    _pickuptype = ptype;
    _amt = amt;
    _isCollected = false;
    _initPos = GetTransform().GetLocalPosition();
    _showText = showText;
}

void Pickup::Show3DText(const std::string& msg, float fontSize, float yDelta)
{
    ObjectPool* pool = ObjectPool::Instance();
    GameObject* go = pool ? pool->GetItemFromPool(GameTags::Misc, "3DText") : nullptr;
    Text3D* text = go ? go->GetComponent<Text3D>() : nullptr;
    // The text is optional: with no pool or no pooled item the pickup is still collected.
    if (text == nullptr)
    {
        return;
    }
    // Over the pickup itself: the path drawer's object stays at the start, far from the crowd.
    go->GetTransform().SetPosition(GetTransform().GetPosition() + Vector3(0.0f, 0.75f, 0.0f));
    text->Init(msg, fontSize, yDelta, 0.0f);
}

void Pickup::Update()
{
    if (_isCollected)
    {
        return;
    }
    Transform& t = pickupObj ? pickupObj->GetTransform() : GetTransform();
    const Vector3 p = t.GetLocalPosition();
    // A separate visual swings around local height 0, leaving the pickup's own transform still;
    // otherwise the whole object swings around its recorded height.
    const float base = pickupObj ? 0.0f : _initPos.y;
    // The sine runs from -1 to 1, so the height stays within kBobHeight of the base.
    t.SetLocalPosition({p.x, base + std::sin(kBobRate * static_cast<float>(Time::GameTime())) * kBobHeight, p.z});
}

void Pickup::OnTriggerEnter(Collider& other)
{
    if (_isCollected || !other.CompareTag("Player"))
    {
        return;
    }
    // Set before anything else, so a second body in the crowd cannot collect it again.
    _isCollected = true;
    if (_showText)
    {
        Show3DText("+" + std::to_string(_amt), 8.0f, 1.25f);
    }
    // Raised before the object is put away, while its position is still that of the pickup.
    onPickup.Raise(_pickuptype, _amt, GetTransform().GetPosition());
    if (AudioManager* audio = AudioManager::Instance())
    {
        switch (_pickuptype)
        {
        case PickupType::Gem: audio->PlayFrequentFXClip("GemPickup", 0.5f, 1.0f, false); break;
        case PickupType::Cash: audio->PlayFrequentFXClip("ChaChing", 0.5f, 1.0f, false); break;
        case PickupType::Alphabet: audio->PlayFrequentFXClip("LetterPickup", 0.5f, 1.0f, false); break;
        case PickupType::Boost: break;
        }
    }
    // Pooled pickups go back to the pool; one placed by a level file is simply put away.
    if (GetComponent<PoolItem>() != nullptr && ObjectPool::Instance() != nullptr)
    {
        ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
    }
    else
    {
        GetGameObject().SetActive(false);
    }
}
