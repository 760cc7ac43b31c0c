#include "game/assets/look/StickmanPose.h"

#include <cmath>

StickmanPose StickmanPose::Lerp(const StickmanPose& a, const StickmanPose& b, float t)
{
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    StickmanPose p;
    p.hipHeight = l(a.hipHeight, b.hipHeight);
    p.torsoPitch = l(a.torsoPitch, b.torsoPitch);
    p.torsoRoll = l(a.torsoRoll, b.torsoRoll);
    p.torsoYaw = l(a.torsoYaw, b.torsoYaw);
    p.headPitch = l(a.headPitch, b.headPitch);
    p.headYaw = l(a.headYaw, b.headYaw);
    p.armLSwing = l(a.armLSwing, b.armLSwing);
    p.armLRaise = l(a.armLRaise, b.armLRaise);
    p.armRSwing = l(a.armRSwing, b.armRSwing);
    p.armRRaise = l(a.armRRaise, b.armRRaise);
    p.legLSwing = l(a.legLSwing, b.legLSwing);
    p.legLSpread = l(a.legLSpread, b.legLSpread);
    p.legRSwing = l(a.legRSwing, b.legRSwing);
    p.legRSpread = l(a.legRSpread, b.legRSpread);
    p.squash = l(a.squash, b.squash);
    return p;
}

engine::Quaternion StickmanPose::JointRotation(float pitch, float yaw, float roll)
{
    // The product of the three half-angle rotations about Y, X and Z, multiplied out.
    const float h = 0.5f * engine::Mathf::Deg2Rad;
    const float sx = std::sin(pitch * h), cx = std::cos(pitch * h);
    const float sy = std::sin(yaw * h), cy = std::cos(yaw * h);
    const float sz = std::sin(roll * h), cz = std::cos(roll * h);
    return engine::Quaternion(cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
                              cx * cy * sz - sx * sy * cz);
}
