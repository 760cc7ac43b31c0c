/*
 * Walks one crowd member to a target and keeps its animation in step with its measured speed. Init
 * sets the idle state and attaches a pooled model, and targets from Init or from the player's
 * event reach the navigation agent through WalkTo. Update gives the agent no orders: it reads the
 * velocity and uses m_state to call the model only when walking starts or stops. Trigger contacts
 * go to PathManager. ResetToDefaults leaves the agent disabled, and the next WalkTo enables it
 * again.
 */
#include "game/crowd/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/CharacterModel.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/PlayerController.h"
#include "game/crowd/QAV_TransformManipulator.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"

#include <glm/geometric.hpp>

using namespace engine;

void CharacterController::Awake() { m_navAgent = GetComponent<NavMeshAgent>(); }

void CharacterController::OnEnable()
{
    // The handler captures this, so the id is kept for OnDisable to remove it; a disabled
    // character then no longer hears new targets.
    m_destinationSet = PlayerController::onDesitnationSet.Subscribe([this](Vector3 target)
                                                                    { PlayerController_onDestinationSet(target); });
}

void CharacterController::OnDisable() { PlayerController::onDesitnationSet.Unsubscribe(m_destinationSet); }

void CharacterController::Init()
{
    m_state = CharacterState::Idle;
    // A model attached earlier is kept, so repeated Init calls do not draw another one from the
    // pool.
    if (!m_modelController)
    {
        LoadVisual();
    }
}

void CharacterController::Init(Vector3 targetPos)
{
    m_navTarget = targetPos;
    Init();
    const float delay = Random::Range(0.1f, 0.2f);
    // The game object is the tween's target so that ResetToDefaults can cancel a walk still
    // waiting; otherwise the call would enable the agent again after the reset.
    Tweens::DelayedCall(delay, [this, targetPos] { WalkTo(targetPos); }).SetTarget(&GetGameObject());
}

void CharacterController::WalkTo(Vector3 target)
{
    if (!m_navAgent)
    {
        return;
    }
    // ResetToDefaults leaves the agent disabled and stopped, so both are undone before the
    // destination is given.
    m_navAgent->SetEnabled(true);
    m_navAgent->SetIsStopped(false);
    m_navAgent->SetDestination(target);
}

void CharacterController::PlayerController_onDestinationSet(Vector3 targetPos)
{
    m_navTarget = targetPos;
    WalkTo(targetPos);
}

void CharacterController::LoadVisual()
{
    GameObject* model = ObjectPool::Instance()->GetItemFromPool(GameTags::Character, "Stickman");
    if (model == nullptr)
    {
        return;
    }
    Transform* parent = VisualParent ? &VisualParent->GetTransform() : &GetTransform();
    model->GetTransform().SetParent(parent, false);
    model->GetTransform().SetLocalPosition(Vector3(0.0f));
    model->GetTransform().SetLocalScale(Vector3(1.0f));
    model->GetTransform().SetLocalEulerAngles(Vector3(0.0f));
    m_modelController = model->GetComponent<CharacterModel>();
    if (m_modelController)
    {
        m_modelController->controller = &GetGameObject();
        // Reset comes first to clear what the model's previous use left behind; only then is a new
        // idle pose chosen.
        m_modelController->Reset();
        m_modelController->CycleIdleAnim();
    }
}

void CharacterController::ResetToDefaults()
{
    Tweens::KillTweensOf(&GetGameObject());
    if (m_navAgent)
    {
        m_navAgent->SetIsStopped(true);
        m_navAgent->ResetPath();
        m_navAgent->SetEnabled(false);
    }
}

void CharacterController::Update()
{
    // The agent is followed once a frame; the model only when the walk starts or stops (in a
    // large crowd each reference followed is a trip to memory).
    NavMeshAgent* agent = m_navAgent.Get();
    if (!agent)
    {
        return;
    }
    // A disabled agent counts as standing, so a character disabled in mid-walk returns to idle
    // here.
    const float speed = agent->IsEnabled() ? glm::length(agent->GetVelocity()) : 0.0f;
    // From Idle, a speed of 0.5 only starts the walk, while 0.1 sets both flags and ends in Idle
    // again. From Moving, 0.15 stops it.
    const bool starts = m_state == CharacterState::Idle && speed > 0.0f;
    // A walk that starts this frame stops again at once if the speed is still below the stop speed.
    const bool stops = (m_state == CharacterState::Moving || starts) && speed < kStopSpeed;
    if (!starts && !stops)
    {
        return;
    }
    CharacterModel* model = m_modelController.Get();
    // m_state is left alone without a model, so the change is tried again on later frames.
    if (!model)
    {
        return;
    }
    if (starts)
    {
        model->Walk(true);
        m_state = CharacterState::Moving;
    }
    if (stops)
    {
        model->Walk(false);
        m_state = CharacterState::Idle;
    }
}

bool CharacterController::IsStartBox(const Collider& other)
{
    // A moving obstacle's trigger kinds start on a wider box that only sets them off.
    auto* motion = other.GetGameObject().GetComponent<QAV_TransformManipulator>();
    // The comparison is by identity: another collider on the same moving object still counts as
    // the obstacle.
    return motion != nullptr && motion->IsTriggerKind() &&
           static_cast<const Collider*>(motion->_TriggerCollider.Get()) == &other;
}

void CharacterController::OnTriggerEnter(Collider& other)
{
    if (other.CompareTag("Destination"))
    {
        PathManager::Instance()->CharacterRechedDestination(this);
    }
    else if (other.CompareTag(Tags::GetTagFor(GameTags::Obstacle)) && !IsStartBox(other))
    {
        PathManager::Instance()->CharacterHitObstacle(this);
    }
}
