// The settings of the transform manipulator that moves level objects (chiefly obstacles): which
// motion, along which axis, how fast and how far, with the enumerations it is configured by.
// Plain data set per object by the level files; the manipulator component reads it.
#pragma once

#include "engine/tween/Ease.h"

/// Which motion the manipulator makes.
enum class ManipulationType
{
    Static = 0,
    Move = 1,
    Rotate = 2,
    OnTriggerMove = 3,
    OnTriggerRotate = 4,
    OnTriggerFreeFall = 5
};

/// The local axis of a motion; N: the negative direction.
enum class OnAxis
{
    X = 0,
    Y = 1,
    Z = 2,
    NX = 3,
    NY = 4,
    NZ = 5
};

/// The pattern of a move.
enum class MoveType
{
    Sin = 0,
    SuddenInSlowBack = 1,
    Step = 2,
    Once = 3,
    Normal = 4
};

/// The pattern of a rotation.
enum class RotateType
{
    Normal = 0,
    HalfAndBack = 1,
    Step = 2,
    Once = 3,
    RandomSpeed = 4
};

/// One motion takes 3 / speed seconds.
enum class Speed
{
    Low = 1,
    Medium = 2,
    Fast = 4
};

/// Travel distance in world units (Custom: customMoveAmount).
enum class MoveAmount
{
    Small = 7,
    Medium = 12,
    Large = 17,
    Custom = 18
};

/// Every configuration field of the manipulator, by its field name.
struct TransformManipulatorSettings
{
    ManipulationType _type = ManipulationType::Static;
    OnAxis _axis = OnAxis::X;
    MoveType _moveType = MoveType::Sin;
    RotateType _rotType = RotateType::Normal;
    Speed _speed = Speed::Medium;
    MoveAmount _moveAmt = MoveAmount::Small;
    float _rotAngle = 90.0f;     ///< degrees per rotation tween; the sign gives the direction
    float _startDelay = 0.0f;    ///< seconds before the first motion
    float _stepTime = 0.5f;      ///< seconds per step
    float _stepWait = 0.5f;      ///< pause after each step, seconds
    int _moveStepCount = 1;      ///< steps per run of the step move (at least 1)
    float _customMoveAmount = 0; ///< distance when _moveAmt is Custom
    int _onTriggerChance = 100;  ///< percent chance that a trigger variant fires; 0 never
    engine::Ease _onTriggerEaseType = engine::Ease::Linear;
    float minRot = 0.0f; ///< bounds of the random angle (RandomSpeed)
    float maxRot = 0.0f;
    engine::Ease _easeTypeFirstHalf = engine::Ease::InOutSine;
    engine::Ease _easeTypeSecondHalf = engine::Ease::InOutSine;
};
