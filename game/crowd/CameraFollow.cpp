/*
 * Moves the rig by two means that take turns: LateUpdate while target() is set, and a two-second
 * tween once an arrival has cleared it. Event handlers do the switching, from OnEnable until
 * OnDisable. The target and the destination are static, so all instances share them.
 */
#include "game/crowd/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameLevels.h"
#include "game/framework/LevelLoader.h"
#include "game/session/GameManager.h"

#include <algorithm>

using namespace engine;

void CameraFollow::Awake()
{
    currHeight = defCamPos.y;
    prevFrameTargetPos = Vector3(0.0f);
}

void CameraFollow::OnEnable()
{
    m_end = GameManager::onGameEnd.Subscribe([this] { GameManager_onGameEnd(); });
    m_start = GameManager::onGameStart.Subscribe([this] { GameManager_onGameStart(); });
    m_mult = GameManager::onScoreMultProcessed.Subscribe([](ScoreMultiplierInfo, std::function<void()>) {});
    m_loaded =
        LevelLoader::afterLevelLoad.Subscribe([this](const std::string& name) { LevelLoader_afterLevelLoad(name); });
    m_reached = PathManager::onCharacterReachedDestination.Subscribe([this](Vector3 p) { pm_onDestinationReached(p); });
}

void CameraFollow::OnDisable()
{
    // The handlers capture this, so each id taken in OnEnable is released here, or events would
    // still reach a disabled object.
    GameManager::onGameEnd.Unsubscribe(m_end);
    GameManager::onGameStart.Unsubscribe(m_start);
    GameManager::onScoreMultProcessed.Unsubscribe(m_mult);
    LevelLoader::afterLevelLoad.Unsubscribe(m_loaded);
    PathManager::onCharacterReachedDestination.Unsubscribe(m_reached);
}

void CameraFollow::GameManager_onGameStart()
{
    gameStarted = true;
    followRot = true;
    currHeight = defCamPos.y;
}

void CameraFollow::GameManager_onGameEnd()
{
    target() = nullptr;
    // The glide is registered under the rig's transform, so this key stops it midway.
    Tweens::KillTweensOf(&GetTransform());
}

void CameraFollow::LevelLoader_afterLevelLoad(const std::string& levelName)
{
    if (levelName == ToString(GameLevels::MainLevel))
    {
        ResetRig();
    }
}

void CameraFollow::ResetRig()
{
    GetTransform().SetPosition(defCamPos);
    if (cam)
    {
        cam->GetTransform().SetLocalPosition(Vector3(0.0f));
        cam->GetTransform().SetLocalEulerAngles(defCamEuler);
        cam->fieldOfView = defCamFOV;
        cam->orthographicSize = defCamOrtho;
    }
}

void CameraFollow::pm_onDestinationReached(Vector3 pos)
{
    (void)pos;
    // The first arrival clears the target, so later ones return here and do not restart the glide.
    if (!target())
    {
        return;
    }
    target() = nullptr;
    Vector3 dest = finalDestination() ? finalDestination()->GetTransform().GetPosition() : GetTransform().GetPosition();
    Transform& rig = GetTransform();
    const Vector3 from = rig.GetPosition();
    // A destination at depth 100 gives a goal of 80.
    const Vector3 to(dest.x, dest.y, dest.z - kFollowDistance);
    Tweens::Value(0.0f, 1.0f, 2.0f,
                  [&rig, from, to](float t)
                  {
                      const Vector3 p = from + (to - from) * t;
                      // The height is read afresh at each step and so kept; only x and z glide.
                      rig.SetPosition({p.x, rig.GetPosition().y, p.z});
                  })
        .SetEase(Ease::OutSine)
        .SetTarget(&rig);
}

void CameraFollow::LateUpdate()
{
    if (!target())
    {
        return;
    }
    Transform& rig = GetTransform();
    const Vector3 rigPos = rig.GetPosition();
    const float targetZ = target()->GetTransform().GetPosition().z;
    targetPos = Vector3(rigPos.x, rigPos.y, targetZ - kFollowDistance);
    // From its default depth of -11 the rig waits until the target reaches 9; the goal is then 9 -
    // 20 = -11, so following starts without a jump.
    if (targetZ - rigPos.z >= kFollowDistance)
    {
        canFollow = true;
    }
    if (!canFollow)
    {
        return;
    }
    // At 60 frames a second this is 6/60 = 0.1, a tenth of the gap per frame; the clamp keeps a
    // long frame from overshooting.
    const float f = std::clamp(Time::SmoothDeltaTime() * lerpMult, 0.0f, 1.0f);
    rig.SetPosition(rigPos + (targetPos - rigPos) * f);
}
