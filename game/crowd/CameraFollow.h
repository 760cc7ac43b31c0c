// Drives the camera rig during a level: once the followed character is 20 units deeper than the
// rig it trails it at 20 units along the depth axis; on the first arrival it glides to 20 units in
// front of the destination and stops. After every load of the main level it resets the rig and
// camera (position, angle, field of view). The crowd manager picks whom to follow (`target`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RunStatic.h"

#include <string>

namespace engine
{
class Camera;
class GameObject;
} // namespace engine

class CameraFollow : public engine::Component
{
public:
    /// The character being followed (none when nobody is).
    static engine::Ref<engine::GameObject>& target() { return s_shared->target; }
    /// The destination of the current level.
    static engine::Ref<engine::GameObject>& finalDestination() { return s_shared->finalDestination; }

    static constexpr float lerpMult = 6.0f;
    static constexpr float endGameHeight = 12.0f;
    static constexpr float defZDistance = 11.0f;
    static constexpr float defXRot = 12.5f;
    /// How far behind the followed character the rig trails, and the lead that starts following.
    static constexpr float kFollowDistance = 20.0f;

    /// The camera, a child of the rig (set on the template).
    engine::Ref<engine::Camera> cam;
    engine::Vector3 targetPos{0.0f};
    engine::Vector3 prevFrameTargetPos{0.0f};
    float defCamFOV = 55.0f;
    float maxCamFOV = 90.0f;
    float endGameFOV = 100.0f;
    float defCamOrtho = 16.0f;
    bool gameStarted = false;
    engine::Vector3 defEuler{0.0f};
    bool followRot = true;
    /// True once the target has been 20 units ahead; never cleared.
    bool canFollow = false;
    bool rotateAroundPlayer = false;
    engine::Vector3 defCamPos{0.0f, 30.0f, -11.0f};
    engine::Vector3 defCamEuler{55.0f, 0.0f, 0.0f};
    float currHeight = 30.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void GameManager_onGameStart();
    void GameManager_onGameEnd();
    void LevelLoader_afterLevelLoad(const std::string& levelName);
    void pm_onDestinationReached(engine::Vector3 pos);
    /// Puts the rig and camera back as a load of the main level leaves them.
    void ResetRig();

private:
    struct Shared
    {
        engine::Ref<engine::GameObject> target;
        engine::Ref<engine::GameObject> finalDestination;
    };
    static inline engine::RunStatic<Shared> s_shared;
    engine::SubscriptionId m_start = 0, m_end = 0, m_mult = 0, m_loaded = 0, m_reached = 0;
};
