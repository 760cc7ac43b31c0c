// The storable form of a 3D vector: three plain floats that the save format can hold. Converts
// implicitly from engine::Vector3 and explicitly back; holds no behaviour beyond that.
#pragma once

#include "engine/core/Math.h"

#include <vector>

class Vector3Serializable
{
public:
    float x = 0.0f; ///< x component
    float y = 0.0f; ///< y component
    float z = 0.0f; ///< z component

    /// The zero vector.
    Vector3Serializable() = default;
    /// The stored form of `v` (implicit, so a vector can be assigned directly).
    Vector3Serializable(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

    /// Back to an engine vector (explicit, as stored values are read on purpose).
    explicit operator engine::Vector3() const { return {x, y, z}; }

    /// One engine vector per entry of `list`, in order.
    static std::vector<engine::Vector3> GetVector3List(const std::vector<Vector3Serializable>& list)
    {
        std::vector<engine::Vector3> out;
        out.reserve(list.size());
        for (const Vector3Serializable& v : list)
        {
            out.push_back(static_cast<engine::Vector3>(v));
        }
        return out;
    }

    bool operator==(const Vector3Serializable&) const = default;
};
