// The motion component of level objects, chiefly obstacles: slides an object back and forth along
// one of its local axes, steps it, spins or swings it, or (the trigger kinds) starts a motion or a
// free fall when the crowd enters its trigger box. Configured by TransformManipulatorSettings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/crowd/TransformManipulatorSettings.h"

class QAV_TransformManipulator : public engine::Component, public TransformManipulatorSettings
{
public:
    static constexpr float _speedTimeFactor = 3.0f;
    static constexpr float _moveAmtFactor = 4.0f;
    static constexpr float halfBackRotateWait = 0.2f;

    engine::Vector3 _defPos{0.0f};
    engine::Quaternion _defRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 _currPos{0.0f};
    engine::Ref<engine::BoxCollider> _TriggerCollider;
    bool _isTriggerred = false;
    engine::Ref<engine::Rigidbody> rb;
    bool defRbGravityVal = false;
    bool defRbIsKinematicVal = true;
    /// Local height at which a free-falling body comes to rest (its floor); a fall with no floor
    /// set stops 1000 units below its start rather than going on for ever.
    float freeFallRestHeight = kNoFloor;
    static constexpr float kNoFloor = -1.0e30f;
    static constexpr float kLongestFall = 1000.0f;

    /// Copies every setting (the level data) onto this component.
    void Configure(const TransformManipulatorSettings& settings);

    /// Seconds of one motion: 3 / speed.
    float GetTimeFromSpeedVal() const;
    /// The travel distance: the custom amount for Custom, else the enumeration's value.
    float GetMoveAmt() const;
    /// One step of the step move: a quarter of the travel distance.
    float GetMoveStepAmt() const;
    /// True for the three kinds started by the trigger box.
    bool IsTriggerKind() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Lands a falling body on its floor.
    void Update() override;
    /// True while a free fall has started and not yet landed.
    bool IsFalling() const { return m_falling; }

private:
    bool m_falling = false;
    void StartMovementBasedOnType();
    void DecideMoveTypeAndStart();
    void DecideRotateTypeAndStart();
    void UpdatePositionFromDef(float val);
    void UpdatePositionFromReference(float val, engine::Vector3 pos);
    void OppositeRotateAngle() { _rotAngle = -_rotAngle; }
    void RotateBasedOnAxis(float t);
    void Fire();
    bool IsCrowd(const engine::Collider& other) const;

    engine::Routine Move();
    engine::Routine MoveOnce();
    engine::Routine MoveStep();
    engine::Routine Rotate(bool isStep);
    engine::Routine RotateOnce();
};
