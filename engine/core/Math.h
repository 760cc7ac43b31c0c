// Vectors, quaternions, colours and the small maths every subsystem shares, on GLM.
// Space: Y is up, +Z forward, +X right (left-handed, as levels are laid out). Euler angles are
// degrees applied Z, then X, then Y. Only the renderer's projection converts to OpenGL's frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// An RGBA colour with float components, usually in [0, 1].
struct Color
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    /// Component-wise interpolation, `t` clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(const Color&) const = default;
};

/// An RGBA colour with byte components.
struct Color32
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    /// Byte colour from a float colour (clamped, rounded).
    static Color32 From(const Color& c);
    /// Float colour: each byte / 255.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

namespace Vec3
{
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
} // namespace Vec3

namespace Mathf
{
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where `v` lies between `a` and `b`, clamped to [0, 1] (0 when a == b).
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// Moves `current` towards `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta)
{
    return std::abs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
inline bool Approximately(float a, float b)
{
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
} // namespace Mathf

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion QuaternionFromEuler(const Vector3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of QuaternionFromEuler.
Vector3 EulerFromQuaternion(const Quaternion& q);
/// Rotation that turns +Z to `forward` with +Y as close to `up` as possible; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
/// LookRotation({x, 0, z}) for a direction on the ground (x and z not both zero): the turn about +Y
/// from +Z to it, worked out from two square roots instead of through a rotation matrix.
Quaternion LookRotationOnGround(float x, float z);
/// Rotation of `degrees` about `axis` (which need not be normalised).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Spherical interpolation, `t` clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Linear interpolation of vectors, `t` clamped to [0, 1].
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
/// Unit vector in the direction of `v`, or zero for a (near) zero vector.
Vector3 SafeNormalize(const Vector3& v);
/// Moves `current` towards `target` by at most `maxDistance`.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

/// Colour from hue, saturation and value, each in [0, 1].
Color HSVToRGB(float h, float s, float v);
/// Hue, saturation and value (each in [0, 1]) of a colour.
void RGBToHSV(const Color& c, float& h, float& s, float& v);

} // namespace engine
