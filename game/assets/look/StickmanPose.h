// One pose of a stick figure: the height of its hips and the angles (degrees) of its torso, head
// and four limbs. Poses blend linearly; StickmanAnimator computes them from the animator state
// and turns the joints with JointRotation.
#pragma once

#include "engine/core/Math.h"

#include <cmath>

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
    /// then Y), in one step: a crowd turns seven joints per figure every frame. Inline, so that an
    /// angle the caller gives as a constant zero costs no sine or cosine.
    static engine::Quaternion JointRotation(float pitch, float yaw, float roll)
    {
        // The product of the three half-angle rotations about Y, X and Z, multiplied out.
        const float h = 0.5f * engine::Mathf::Deg2Rad;
        const float sx = std::sin(pitch * h), cx = std::cos(pitch * h);
        const float sy = std::sin(yaw * h), cy = std::cos(yaw * h);
        const float sz = std::sin(roll * h), cz = std::cos(roll * h);
        return engine::Quaternion(cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
                                  cx * cy * sz - sx * sy * cz);
    }
};
