// The storable form of a rotation: four plain floats (x, y, z, w) that the save format can hold.
// Converts implicitly to and from engine::Quaternion; its text form is "[x, y, z, w]".
#pragma once

#include "engine/core/Math.h"
#include "game/framework/QAV_Utilities.h"

#include <string>

class QuaternionSerializable
{
public:
    float x = 0.0f; ///< x of the quaternion's vector part
    float y = 0.0f; ///< y of the quaternion's vector part
    float z = 0.0f; ///< z of the quaternion's vector part
    float w = 1.0f; ///< scalar part

    /// The identity rotation (0, 0, 0, 1).
    QuaternionSerializable() = default;
    /// The rotation with components (`rX`, `rY`, `rZ`, `rW`).
    QuaternionSerializable(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
    /// The stored form of `q` (implicit).
    QuaternionSerializable(const engine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

    /// Back to an engine quaternion (implicit).
    operator engine::Quaternion() const
    {
        engine::Quaternion q;
        q.x = x;
        q.y = y;
        q.z = z;
        q.w = w;
        return q;
    }

    /// "[x, y, z, w]", each number in its shortest exact form ("[0, 0, 0, 1]").
    std::string ToString() const
    {
        return "[" + QAV_Utilities::FormatShortest(x) + ", " + QAV_Utilities::FormatShortest(y) + ", " +
               QAV_Utilities::FormatShortest(z) + ", " + QAV_Utilities::FormatShortest(w) + "]";
    }

    bool operator==(const QuaternionSerializable&) const = default;
};
