/*
 * Sets the obstacle's y scale from the player's height each frame, and does nothing while there is
 * no game manager or player.
 */
#include "game/crowd/DynamicObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/session/GameManager.h"

using namespace engine;

void DynamicObstacle::Update()
{
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr || !gm->LocalPlayer)
    {
        return;
    }
    Transform& t = GetTransform();
    const Vector3 player = gm->LocalPlayer->GetTransform().GetPosition();
    // Without a parent, world space is used: a player at height 2 gives y scale 2.
    const Vector3 local = t.GetParent() ? t.GetParent()->InverseTransformPoint(player) : player;
    if (local.y < kMinHeight)
    {
        return; // a flat obstacle would neither show nor knock anyone out
    }
    const Vector3 scale = t.GetLocalScale();
    t.SetLocalScale({scale.x, local.y, scale.z});
}
