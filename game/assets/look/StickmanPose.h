// One pose of a stick figure: the height of its hips and the angles (degrees) of its torso, head
// and four limbs. Poses blend linearly; StickmanAnimator computes them from the animator state
// and turns the joints with JointRotation.
#pragma once

#include "engine/core/Math.h"

struct StickmanPose
{
    float hipHeight = 0.0f;  ///< offset of the hips from rest, figure units
    float torsoPitch = 0.0f; ///< lean forward (+) / back
    float torsoRoll = 0.0f;  ///< sway sideways
    float torsoYaw = 0.0f;
    float headPitch = 0.0f; ///< nod down (+)
    float headYaw = 0.0f;
    float armLSwing = 0.0f; ///< forward (+) / back, about the shoulder's X axis
    float armLRaise = 0.0f; ///< away from the body (+)
    float armRSwing = 0.0f;
    float armRRaise = 0.0f;
    float legLSwing = 0.0f;  ///< forward (+) / back
    float legLSpread = 0.0f; ///< away from the body (+)
    float legRSwing = 0.0f;
    float legRSpread = 0.0f;
    float squash = 1.0f; ///< vertical scale of the body (landing squash)

    /// Component-wise blend from `a` to `b`.
    static StickmanPose Lerp(const StickmanPose& a, const StickmanPose& b, float t);
    /// The rotation engine::QuaternionFromEuler gives for these angles (degrees; Z first, then X,
    /// then Y), in one step: a crowd turns seven joints per figure every frame.
    static engine::Quaternion JointRotation(float pitch, float yaw, float roll);
};
