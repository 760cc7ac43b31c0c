/*
 * Follows one finger stroke from the start platform to another platform and writes it into a
 * pooled spline with a road mesh. Update runs TouchDown and then Drag, and m_pathState decides
 * which of them may act: NotStarted allows a press, Started allows dragging, and Ended blocks
 * both. Reaching the end platform sets the destination and asks for the navigation rebuild, whose
 * callback raises the destination event. ResetToDefaults puts the state back before a level loads.
 */
#include "game/crowd/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Plane.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/VibrationManager.h"
#include "game/crowd/ConnectablePlatform.h"
#include "game/crowd/PathManager.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QAV_Utilities.h"
#include "game/session/GameManager.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace engine;

namespace
{
// Casts from the main camera through the pointer against the environment layers only. Returns
// false when there is no main camera, leaving hit untouched.
bool CastTouchRay(RaycastHit& hit)
{
    Camera* cam = Camera::main();
    if (cam == nullptr)
    {
        return false;
    }
    const Ray ray = cam->ScreenPointToRay(Input::PointerPosition());
    return Physics::Raycast(ray.origin, ray.direction, PlayerController::kRayDistance, GameManager::Instance()->EnvMask,
                            hit);
}

bool IsPlatform(const Collider& c) { return c.CompareTag(Tags::GetTagFor(GameTags::Platform)); }
} // namespace

void PlayerController::OnEnable()
{
    m_gameStart = GameManager::onGameStart.Subscribe([this] { GameManager_onGameStart(); });
    m_beforeLoad = LevelLoader::beforeLevelLoad.Subscribe([this](const std::string&) { ResetToDefaults(); });
}

void PlayerController::OnDisable()
{
    GameManager::onGameStart.Unsubscribe(m_gameStart);
    LevelLoader::beforeLevelLoad.Unsubscribe(m_beforeLoad);
}

void PlayerController::Init()
{
    GetTransform().SetPosition(Vector3(0.0f));
    GetTransform().SetLocalEulerAngles(Vector3(0.0f));
    m_splinePointIndex = 0;
}

void PlayerController::GameManager_onGameStart()
{
    // The tween is targeted at this object so that ResetToDefaults can cancel it.
    Tweens::DelayedCall(kInputDelaySeconds, [this] { m_gameStarted = true; }).SetTarget(this);
}

void PlayerController::ResetToDefaults()
{
    if (m_spline)
    {
        // The pooled road may still be on show, so its points are emptied and the mesh rebuilt to
        // match before the state is cleared.
        m_spline->SetPoints({}, SplineSpace::World);
        if (m_pathMesh)
        {
            m_pathMesh->Rebuild();
        }
    }
    m_splinePointIndex = 0;
    m_lastSplinePoint = Vector3(0.0f);
    m_currWorldTouchPos = Vector3(0.0f);
    m_navTarget = Vector3(0.0f);
    m_pathState = PathState::NotStarted;
    m_startCol = nullptr;
    m_gameStarted = false;
    Tweens::KillTweensOf(this); // a pending "drawing on" from the game start does not outlive the level
}

bool PlayerController::CanCreateSplinePoint(Vector3 lastpos, Vector3 currpos)
{
    // A distance of exactly 0.25 is enough; 0.2 is not.
    return std::abs(glm::distance(lastpos, currpos)) >= pathPointGap;
}

Vector3 PlayerController::GetWorldPositionForMousePosition() const
{
    Camera* cam = Camera::main();
    if (cam == nullptr)
    {
        return {0.0f, kNoGroundHeight, 0.0f};
    }
    const Ray ray = cam->ScreenPointToRay(Input::PointerPosition());
    // The finger is projected on the flat plane y = 0 rather than on colliders, so a point can be
    // found between platforms, where a physics ray may hit nothing.
    const Plane ground(Vec3::Up, Vector3(0.0f));
    float distance = 0.0f;
    if (ground.Raycast(ray, distance))
    {
        return ray.GetPoint(distance);
    }
    return {0.0f, kNoGroundHeight, 0.0f};
}

void PlayerController::Update()
{
    if (!m_gameStarted)
    {
        return;
    }
    // A touch that went down on a widget (a button) belongs to the interface, never to the path.
    if (ui::EventSystem::IsTouchConsumed())
    {
        return;
    }
    // TouchDown goes first, so the press that starts a path can also add its second point in the
    // same frame, if the finger's ground position is at least 0.25 from the platform's position.
    TouchDown();
    Drag();
}

void PlayerController::TouchDown()
{
    // Only ResetToDefaults returns the state to NotStarted, so later presses are ignored until
    // then.
    if (!Input::GetMouseButtonDown(0) || m_pathState != PathState::NotStarted)
    {
        return;
    }
    RaycastHit hit;
    if (!CastTouchRay(hit) || hit.collider == nullptr)
    {
        Log::Info("Didnt hit any collider");
        return;
    }
    Collider& col = *hit.collider;
    if (!IsPlatform(col))
    {
        return;
    }
    auto* platform = QAV_Utilities::GetComponentForTypeInOrWithPArent<ConnectablePlatform>(col.GetGameObject());
    if (platform == nullptr || platform->PlatformType() != ConnectablePlatformType::Start)
    {
        return;
    }
    // Kept so that Drag can tell the starting collider from the platform that ends the stroke.
    m_startCol = &col;
    m_pathState = PathState::Started;
    GameObject* path = ObjectPool::Instance()->GetItemFromPool(GameTags::EnvBlock, "SplinePath");
    if (path == nullptr)
    {
        return;
    }
    m_splinePath = path;
    m_spline = path->GetComponent<Spline>();
    m_pathMesh = path->GetComponent<SplineMesh>();
    // The road is walkable ground of its own: its surface joins the level's for the rebuild.
    PathManager::Instance()->RegisterNavMesh(path->GetComponent<NavMeshSurface>());
    // The path begins at the platform's own position, wherever on it the finger landed.
    m_currWorldTouchPos = col.GetTransform().GetPosition();
    if (m_currWorldTouchPos.y != kNoGroundHeight)
    {
        path->GetTransform().SetPosition(m_currWorldTouchPos);
        m_lastSplinePoint = m_currWorldTouchPos;
        CreateNewSplinePoint(m_currWorldTouchPos, pathWidth);
        onNewPathStarted.Raise();
    }
}

void PlayerController::Drag()
{
    if (!m_splinePath || !Input::GetMouseButton(0) || m_pathState != PathState::Started)
    {
        return;
    }
    m_currWorldTouchPos = GetWorldPositionForMousePosition();
    // The gap is measured from the last point written, not from the last frame, so slow movement
    // adds up until it reaches 0.25.
    if (!m_spline || std::abs(glm::distance(m_lastSplinePoint, m_currWorldTouchPos)) < pathPointGap)
    {
        return;
    }
    RaycastHit hit;
    // The stroke begins over the start collider, so that one is excluded; otherwise the path would
    // end at once.
    if (CastTouchRay(hit) && hit.collider != nullptr && IsPlatform(*hit.collider) && hit.collider != m_startCol.Get())
    {
        m_pathState = PathState::Ended;
        // The end platform's position replaces the finger's, so the last point and the crowd's
        // destination coincide.
        m_currWorldTouchPos = hit.collider->GetTransform().GetPosition();
        m_navTarget = m_currWorldTouchPos;
        NewPathCreated();
    }
    CreateNewSplinePoint(m_currWorldTouchPos, pathWidth);
}

void PlayerController::CreateNewSplinePoint(Vector3 pos, float width)
{
    if (!m_spline)
    {
        return;
    }
    // The index is also the number of points written so far, so each call appends one. It has to
    // be reset together with the spline's points.
    m_spline->SetPoint(m_splinePointIndex, SplinePoint(pos), SplineSpace::World);
    m_spline->SetPointSize(m_splinePointIndex, width);
    m_lastSplinePoint = pos;
    const int n = ++m_splinePointIndex;
    if (m_pathMesh)
    {
        // The mesh gets one more segment for every 15 points: 14 points give 1, 15 give 2 and 30
        // give 3.
        m_pathMesh->GetChannel(0).SetCount(n / pathLodInterval + 1);
    }
    // A light tap on every fourth point, at 4, 8, 12 and so on, gives the stroke a steady feel.
    if (n % 4 == 0)
    {
        VibrationManager::Instance()->HapticVibrate(HapticTypes::SoftImpact, true);
    }
}

void PlayerController::NewPathCreated()
{
    Tweens::DelayedCall(0.25f, [] { VibrationManager::Instance()->Vibrate(); });
    PathManager::Instance()->Destination(m_navTarget);
    // The rebuild may report back after this object is gone, so the callback holds a Ref and tests
    // it instead of capturing this.
    Ref<PlayerController> self(this);
    PathManager::Instance()->RebuildNavMeshes(
        [self]
        {
            if (self)
            {
                self->MoveToDestination();
            }
        });
}

void PlayerController::MoveToDestination()
{
    // Reached only through the rebuild callback, so listeners send the crowd over ground that
    // already includes the new road.
    onDesitnationSet.Raise(m_navTarget);
    Log::Info("Nav mesh destination set");
}
