/*
 * Measures a block once in Awake, then watches how far the player has moved past it. Initialize
 * arms the check in Update; going back to the pool or being reset disarms it, so a reused block
 * needs Initialize again.
 */
#include "game/content/EnvBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/EnvironmentManager.h"
#include "game/framework/ObjectPool.h"
#include "game/session/GameManager.h"

void EnvBlock::Awake()
{
    if (BoundsGO)
    {
        defBoundsPos = BoundsGO->GetTransform().GetLocalPosition();
    }
    LoadSizeAndScale();
}

void EnvBlock::LoadSizeAndScale()
{
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    {
        meshRends.emplace_back(r);
    }
    // Only the measured object's own local scale counts, not that of its parents. Without a mesh
    // the size stays zero and the block leaves once it is more than 50 units behind.
    engine::GameObject& measured = BoundsGO ? *BoundsGO : GetGameObject();
    const engine::Vector3 scale = measured.GetTransform().GetLocalScale();
    if (auto* filter = measured.GetComponent<engine::MeshFilter>(); filter != nullptr && filter->GetMesh())
    {
        _sizeLocal = filter->GetMesh()->GetBounds().extents * 2.0f;
    }
    _size = scale * _sizeLocal;
}

void EnvBlock::Initialize()
{
    isInit = true;
    if (BoundsGO)
    {
        BoundsGO->GetTransform().SetLocalPosition(defBoundsPos);
    }
}

void EnvBlock::Update()
{
    if (!isInit || !GameManager::isCreated())
    {
        return;
    }
    engine::GameObject* player = GameManager::Instance()->LocalPlayer.Get();
    if (player == nullptr)
    {
        return;
    }
    _zOffsetFromPlayer = GetGameObject().GetTransform().GetPosition().z - player->GetTransform().GetPosition().z;
    // The offset is negative once the player is past the centre: a block 20 long leaves below -60.
    if (_zOffsetFromPlayer < 0.0f && -_zOffsetFromPlayer > _size.z * 0.5f + kReturnMargin)
    {
        // Cleared first, so a later Update cannot return the same block twice.
        isInit = false;
        ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
    }
}

void EnvBlock::ResetToDefaults()
{
    isInit = false;
    envBlockReturned.Raise(&GetGameObject());
    _zOffsetFromPlayer = 0.0f;
    if (EnvironmentManager::isCreated())
    {
        EnvironmentManager::Instance()->ReturnEnvBlock(&GetGameObject());
    }
}
