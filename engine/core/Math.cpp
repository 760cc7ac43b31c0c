#include "engine/core/Math.h"

namespace engine
{

Color32 Color32::From(const Color& c)
{
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    Vector3 n = SafeNormalize(axis);
    if (n == Vec3::Zero)
    {
        return Quaternion(1, 0, 0, 0);
    }
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion QuaternionFromEuler(const Vector3& d)
{
    // Applied Z first, then X, then Y: q = qY * qX * qZ.
    return AngleAxis(d.y, Vec3::Up) * AngleAxis(d.x, Vec3::Right) * AngleAxis(d.z, Vec3::Forward);
}

Vector3 EulerFromQuaternion(const Quaternion& qIn)
{
    Quaternion q = glm::normalize(qIn);
    // Matrix entries of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float r12 = m[2][1]; // row 1, col 2 = -sin(x)
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    // cos(x) from the same column (r02 = sin(y)cos(x), r22 = cos(y)cos(x)) stays accurate near
    // ±90°, where asin(sx) does not; only a true lock (cos(x) at rounding level) folds Z into Y.
    float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    float x = std::atan2(sx, cx);
    float y, z;
    if (cx > 1e-4f)
    {
        y = std::atan2(m[2][0], m[2][2]); // r02, r22
        z = std::atan2(m[0][1], m[1][1]); // r10, r11
    }
    else
    {
        // Gimbal lock: fold Z into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad)
    {
        float deg = rad * Mathf::Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0)
        {
            deg += 360.0f;
        }
        if (deg >= 359.9999f)
        {
            deg = 0.0f;
        }
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Vector3 SafeNormalize(const Vector3& v)
{
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3::Zero;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = SafeNormalize(forward);
    if (f == Vec3::Zero)
    {
        return Quaternion(1, 0, 0, 0);
    }
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-5f)
    {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.x) < 0.9f ? Vec3::Right : Vec3::Forward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion LookRotationOnGround(float x, float z)
{
    // A turn by a about +Y is (cos a/2, 0, sin a/2, 0); cos a is z over the length, and the half
    // angles follow from it, the sine taking the side of x (a half turn when x is zero and z below).
    const float cosTurn = z / std::sqrt(x * x + z * z);
    const float halfCos = std::sqrt(std::max(0.0f, 0.5f * (1.0f + cosTurn)));
    const float halfSin = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - cosTurn))), x);
    return Quaternion(halfCos, 0.0f, halfSin, 0.0f);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-7f)
    {
        return target;
    }
    return current + d / len * maxDistance;
}

Color HSVToRGB(float h, float s, float v)
{
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.0f;
    float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    int sector = static_cast<int>(hp) % 6;
    switch (sector)
    {
    case 0:
        r = c;
        g = x;
        break;
    case 1:
        r = x;
        g = c;
        break;
    case 2:
        g = c;
        b = x;
        break;
    case 3:
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        b = c;
        break;
    default:
        r = c;
        b = x;
        break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

void RGBToHSV(const Color& c, float& h, float& s, float& v)
{
    float maxc = std::max({c.r, c.g, c.b});
    float minc = std::min({c.r, c.g, c.b});
    v = maxc;
    float d = maxc - minc;
    s = maxc > 0 ? d / maxc : 0.0f;
    if (d <= 0)
    {
        h = 0;
        return;
    }
    if (maxc == c.r)
    {
        h = (c.g - c.b) / d;
    }
    else if (maxc == c.g)
    {
        h = 2.0f + (c.b - c.r) / d;
    }
    else
    {
        h = 4.0f + (c.r - c.g) / d;
    }
    h /= 6.0f;
    if (h < 0)
    {
        h += 1.0f;
    }
}

} // namespace engine
