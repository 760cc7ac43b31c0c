/*
 * Moves, turns or drops its object, either continuously from the moment it is enabled or once the
 * crowd touches its trigger. Awake records the start pose and the body's settings, and OnDisable
 * restores them, so the object can be enabled again as new. Coroutines set the pace while tweens
 * write the local pose. Those tweens are targeted at the game object, which is how OnDisable and
 * Configure cancel them. Triggered kinds go from OnTriggerEnter through a short delay to Fire,
 * which uses the same start methods as the continuous kinds.
 */
#include "game/crowd/QAV_TransformManipulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenService.h"
#include "game/crowd/CharacterController.h"
#include "game/session/GameManager.h"

#include <algorithm>

using namespace engine;

namespace
{
Vector3 AxisVector(OnAxis axis)
{
    switch (axis)
    {
    case OnAxis::X: return {1, 0, 0};
    case OnAxis::Y: return {0, 1, 0};
    case OnAxis::Z: return {0, 0, 1};
    case OnAxis::NX: return {-1, 0, 0};
    case OnAxis::NY: return {0, -1, 0};
    case OnAxis::NZ: return {0, 0, -1};
    }
    // A value outside the enumeration falls back to X.
    return {1, 0, 0};
}
} // namespace

void QAV_TransformManipulator::Configure(const TransformManipulatorSettings& settings)
{
    // Copies only the settings base; the recorded start pose and the running state are left alone.
    static_cast<TransformManipulatorSettings&>(*this) = settings;
    if (IsActiveAndEnabled())
    {
        // Already running with the old settings: begin again from the start pose.
        StopAllRoutines();
        // Old tweens must be gone before the pose is reset, or they would overwrite it. The
        // rotation has to be reset too, because a new turn starts from whatever rotation it finds.
        Tweens::KillTweensOf(&GetGameObject());
        GetTransform().SetLocalPosition(_defPos);
        GetTransform().SetLocalRotation(_defRot);
        StartMovementBasedOnType();
    }
}

float QAV_TransformManipulator::GetTimeFromSpeedVal() const
{
    // The numeric value of the speed setting is the divisor, so a higher one gives a shorter time:
    // a factor of 10 and a speed value of 5 make 2 seconds.
    return _speedTimeFactor / static_cast<float>(static_cast<int>(_speed));
}

float QAV_TransformManipulator::GetMoveAmt() const
{
    // Except for Custom, the enumerator's own number is the distance.
    return _moveAmt == MoveAmount::Custom ? _customMoveAmount : static_cast<float>(static_cast<int>(_moveAmt));
}

float QAV_TransformManipulator::GetMoveStepAmt() const { return GetMoveAmt() / _moveAmtFactor; }

bool QAV_TransformManipulator::IsTriggerKind() const
{
    return _type == ManipulationType::OnTriggerMove || _type == ManipulationType::OnTriggerRotate ||
           _type == ManipulationType::OnTriggerFreeFall;
}

void QAV_TransformManipulator::Awake()
{
    _defPos = GetTransform().GetLocalPosition();
    _defRot = GetTransform().GetLocalRotation();
    for (BoxCollider* box : GetGameObject().GetComponents<BoxCollider>())
    {
        if (box->IsTrigger())
        {
            // With several trigger boxes the last one found is kept. Without one the triggered
            // kinds can't fire.
            _TriggerCollider = box;
        }
    }
    rb = GetComponent<Rigidbody>();
    if (rb)
    {
        // OnDisable puts these back after a fall has changed them.
        defRbGravityVal = rb->GetUseGravity();
        defRbIsKinematicVal = rb->IsKinematic();
    }
}

void QAV_TransformManipulator::OnEnable() { StartMovementBasedOnType(); }

void QAV_TransformManipulator::OnDisable()
{
    // A tween still running would go on writing the pose after it is restored below.
    Tweens::KillTweensOf(&GetGameObject());
    if (rb)
    {
        // The body is made kinematic while the pose is restored, so that physics does not move it
        // meanwhile. Its original kinematic setting goes back last, once velocity and gravity are
        // in order.
        rb->SetIsKinematic(true);
    }
    GetTransform().SetLocalPosition(_defPos);
    GetTransform().SetLocalRotation(_defRot);
    if (_TriggerCollider)
    {
        _TriggerCollider->SetEnabled(true);
    }
    // Clearing this, with the trigger box enabled again above, lets the object fire once more
    // after its next enable.
    _isTriggerred = false;
    m_falling = false;
    if (rb)
    {
        rb->SetVelocity(Vector3(0.0f));
        rb->SetUseGravity(defRbGravityVal);
        rb->SetIsKinematic(defRbIsKinematicVal);
    }
}

// Triggered kinds match neither branch and stay still until Fire starts them.
void QAV_TransformManipulator::StartMovementBasedOnType()
{
    if (_type == ManipulationType::Rotate)
    {
        DecideRotateTypeAndStart();
    }
    else if (_type == ManipulationType::Move)
    {
        DecideMoveTypeAndStart();
    }
}

void QAV_TransformManipulator::DecideMoveTypeAndStart()
{
    switch (_moveType)
    {
    case MoveType::Sin:
        _easeTypeFirstHalf = Ease::InOutSine;
        _easeTypeSecondHalf = Ease::InOutSine;
        StartRoutine(Move());
        break;
    case MoveType::SuddenInSlowBack:
        _easeTypeFirstHalf = Ease::OutExpo;
        _easeTypeSecondHalf = Ease::Linear;
        StartRoutine(Move());
        break;
    case MoveType::Normal:
        _easeTypeFirstHalf = Ease::Linear;
        _easeTypeSecondHalf = Ease::Linear;
        StartRoutine(Move());
        break;
    case MoveType::Step:
        _easeTypeFirstHalf = Ease::Linear;
        _easeTypeSecondHalf = Ease::Linear;
        StartRoutine(MoveStep());
        break;
    // The easing for this one is chosen in MoveOnce.
    case MoveType::Once: StartRoutine(MoveOnce()); break;
    }
}

void QAV_TransformManipulator::DecideRotateTypeAndStart()
{
    switch (_rotType)
    {
    case RotateType::Normal:
    case RotateType::HalfAndBack: StartRoutine(Rotate(false)); break;
    case RotateType::Step: StartRoutine(Rotate(true)); break;
    case RotateType::Once: StartRoutine(RotateOnce()); break;
    case RotateType::RandomSpeed:
        // The draw changes the angle covered per turn while the time per turn stays the same,
        // which is what varies the speed. It is made once, so the speed holds for the whole run.
        _rotAngle = Random::Range(minRot, maxRot);
        StartRoutine(Rotate(false));
        break;
    }
}

void QAV_TransformManipulator::UpdatePositionFromDef(float val) { UpdatePositionFromReference(val, _defPos); }

void QAV_TransformManipulator::UpdatePositionFromReference(float val, Vector3 pos)
{
    // The offset is in the parent's space: a value of 2 on NX puts the object 2 units towards
    // negative x from the reference.
    GetTransform().SetLocalPosition(pos + AxisVector(_axis) * val);
}

void QAV_TransformManipulator::RotateBasedOnAxis(float t)
{
    // Rotating about the object's own right/up/forward direction is a local-axis rotation
    // applied after its current rotation.
    const Quaternion from = GetTransform().GetLocalRotation();
    const Vector3 axis = AxisVector(_axis);
    const float angle = _rotAngle;
    Transform* transform = &GetTransform();
    // Triggered moves and turns use the configured easing; continuous turning is linear so that
    // one turn runs into the next without a change of pace.
    const Ease ease = (_type == ManipulationType::OnTriggerMove || _type == ManipulationType::OnTriggerRotate)
                          ? _onTriggerEaseType
                          : Ease::Linear;
    Tweens::Value(0.0f, 1.0f, t,
                  [transform, from, axis, angle](float v)
                  { transform->SetLocalRotation(from * AngleAxis(angle * v, axis)); })
        .SetEase(ease)
        .SetTarget(&GetGameObject());
}

Routine QAV_TransformManipulator::Move()
{
    co_await WaitForSeconds{_startDelay};
    // Time and distance are read once, after the delay, so a new value takes effect only when the
    // routine is started again, as Configure does.
    const float t = GetTimeFromSpeedVal();
    const float a = GetMoveAmt();
    while (true)
    {
        // Each tween lasts as long as the wait after it, so a full cycle takes twice t. With a
        // distance of 2 the offset runs from 0 to 2 and back to 0. Both halves are measured from
        // the start position, so no error builds up over the cycles.
        Tweens::Value(0.0f, a, t, [this](float v) { UpdatePositionFromDef(v); })
            .SetEase(_easeTypeFirstHalf)
            .SetTarget(&GetGameObject());
        co_await WaitForSeconds{t};
        Tweens::Value(a, 0.0f, t, [this](float v) { UpdatePositionFromDef(v); })
            .SetEase(_easeTypeSecondHalf)
            .SetTarget(&GetGameObject());
        co_await WaitForSeconds{t};
    }
}

Routine QAV_TransformManipulator::MoveOnce()
{
    co_await WaitForSeconds{_startDelay};
    // The trigger easing is used here even when the move was started by enabling rather than by a
    // trigger.
    _easeTypeFirstHalf = _onTriggerEaseType;
    Tweens::Value(0.0f, GetMoveAmt(), GetTimeFromSpeedVal(), [this](float v) { UpdatePositionFromDef(v); })
        .SetEase(_easeTypeFirstHalf)
        .SetTarget(&GetGameObject());
}

Routine QAV_TransformManipulator::MoveStep()
{
    GetTransform().SetLocalPosition(_defPos);
    co_await WaitForSeconds{_startDelay};
    const float a = GetMoveStepAmt();
    const int steps = std::max(1, _moveStepCount); // no step can be made with none
    // A step that takes no time and waits none would loop without letting a frame pass.
    const float stepTime = std::max(0.0f, _stepTime);
    float d = 1.0f;
    int c = 0;
    int done = 0;
    GetTransform().SetLocalPosition(_defPos);
    while (true)
    {
        // After each run of steps the direction flips. With 3 steps of 0.5 the offsets go 0.5, 1,
        // 1.5, then 1, 0.5, 0.
        if (done == steps)
        {
            done = 0;
            ++c;
            d = -d;
            // An even count means the object is back where it began. Setting the exact start
            // position drops any error gathered by starting each step from the live position.
            if (c % 2 == 0)
            {
                GetTransform().SetLocalPosition(_defPos);
            }
        }
        _currPos = GetTransform().GetLocalPosition();
        // The tween needs its own copy, because _currPos is overwritten when the next step begins.
        const Vector3 from = _currPos;
        Tweens::Value(0.0f, a * d, stepTime, [this, from](float v) { UpdatePositionFromReference(v, from); })
            .SetTarget(&GetGameObject());
        ++done;
        co_await WaitForSeconds{stepTime + std::max(0.0f, _stepWait)};
    }
}

Routine QAV_TransformManipulator::Rotate(bool isStep)
{
    co_await WaitForSeconds{_startDelay};
    const float t = isStep ? _stepTime : GetTimeFromSpeedVal();
    // The first turn comes before the loop because the stepped and the back-and-forth kinds wait
    // before each later turn, not after it.
    RotateBasedOnAxis(t);
    co_await WaitForSeconds{t};
    while (true)
    {
        // RotateType::Normal and RandomSpeed reach the last branch and turn again with no pause.
        if (_rotType == RotateType::HalfAndBack)
        {
            OppositeRotateAngle();
            co_await WaitForSeconds{halfBackRotateWait};
            RotateBasedOnAxis(t);
            co_await WaitForSeconds{t};
        }
        else if (isStep)
        {
            co_await WaitForSeconds{_stepWait};
            RotateBasedOnAxis(t);
            co_await WaitForSeconds{t};
        }
        else
        {
            RotateBasedOnAxis(t);
            co_await WaitForSeconds{t};
        }
    }
}

Routine QAV_TransformManipulator::RotateOnce()
{
    co_await WaitForSeconds{_startDelay};
    RotateBasedOnAxis(GetTimeFromSpeedVal());
}

bool QAV_TransformManipulator::IsCrowd(const Collider& other) const
{
    // The test goes through the attached body, so a collider on a child object counts for the
    // character that owns the body. A collider without a body is ignored.
    Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr)
    {
        return false;
    }
    GameObject& go = body->GetGameObject();
    GameManager* gm = GameManager::Instance();
    if (gm != nullptr && gm->LocalPlayer && gm->LocalPlayer.Get() == &go)
    {
        return true;
    }
    // The path drawer stays at the start, so the crowd it sends out fires the trigger too.
    return go.GetComponent<CharacterController>() != nullptr;
}

void QAV_TransformManipulator::OnTriggerEnter(Collider& other)
{
    if (!IsTriggerKind() || !_TriggerCollider || !_TriggerCollider->IsEnabled() || !IsCrowd(other))
    {
        return;
    }
    // Disabled before the chance is drawn, so a crowd of many bodies gets one draw between them. A
    // failed draw is final until the object is disabled and enabled again.
    _TriggerCollider->SetEnabled(false);
    // A chance of 0 has to be ruled out here, because a draw of 0 would pass the test below.
    if (_onTriggerChance == 0 || _isTriggerred)
    {
        return;
    }
    // The draw is 0 to 1000 against ten times the percentage: a chance of 25 passes for draws up
    // to 250, and 100 passes for every draw.
    const int r = Random::Range(0, 1001);
    if (r > _onTriggerChance * 10)
    {
        return;
    }
    // The tween writes nothing and serves as a timer of 0.1 to 0.2 seconds. Being targeted at the
    // game object, it is cancelled if the object is disabled first, and Fire is then not called.
    Tweens::Value(0.0f, 1.0f, Random::Range(0.1f, 0.2f), [](float) {})
        .OnComplete([this] { Fire(); })
        .SetTarget(&GetGameObject());
}

void QAV_TransformManipulator::Fire()
{
    if (_isTriggerred)
    {
        return;
    }
    // Set before anything starts, so a second call does not launch a second movement over the
    // first.
    _isTriggerred = true;
    switch (_type)
    {
    case ManipulationType::OnTriggerMove: DecideMoveTypeAndStart(); break;
    case ManipulationType::OnTriggerRotate: DecideRotateTypeAndStart(); break;
    case ManipulationType::OnTriggerFreeFall:
        // Free fall needs a body; without one the object stays where it is.
        if (rb)
        {
            rb->SetIsKinematic(false);
            rb->SetUseGravity(true);
            // From here physics moves the object, and Update only watches for the height at which
            // to stop it.
            m_falling = true;
        }
        break;
    default: break;
    }
}

void QAV_TransformManipulator::Update()
{
    if (!m_falling || !rb)
    {
        return;
    }
    // Heights are local, like the recorded start position. When no rest height is set, the fall
    // ends kLongestFall below the start.
    const float floor = freeFallRestHeight != kNoFloor ? freeFallRestHeight : _defPos.y - kLongestFall;
    Transform& t = GetTransform();
    const Vector3 p = t.GetLocalPosition();
    if (p.y > floor)
    {
        return;
    }
    // Landed: it stays where it hit, still in the crowd's way.
    m_falling = false;
    rb->SetVelocity(Vector3(0.0f));
    rb->SetIsKinematic(true);
    // The body can pass the floor between two frames, so the height is set back to it: with a
    // floor of -2, a body found at -2.3 is placed at -2. Its x and z stay where the fall took
    // them.
    t.SetLocalPosition({p.x, floor, p.z});
}
