/*
 * Blends two figure poses into a third, one field at a time, with the same weight for each.
 */
#include "game/assets/look/StickmanPose.h"

#include <cmath>

StickmanPose StickmanPose::Lerp(const StickmanPose& a, const StickmanPose& b, float t)
{
    // The weight is not clamped, so t outside 0..1 runs past the two poses. Angles blend as plain
    // numbers: halfway from 350 to 10 is 180, not 0.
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
