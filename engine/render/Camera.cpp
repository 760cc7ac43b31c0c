/*
 * Keeps a list of enabled cameras and converts points between world space, the viewport (0 to 1
 * across the picture) and screen pixels. The screen conversions go through the viewport ones,
 * which rest on the projection and view matrices. A target texture replaces the screen as the
 * source of the pixel size, and so of the aspect ratio. OnEnable and OnDisable maintain the list
 * that main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

namespace
{
std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::~Camera() { std::erase(Registry(), this); }

void Camera::OnEnable()
{
    // Enabling twice must not list the camera twice.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end())
    {
        Registry().push_back(this);
    }
}

void Camera::OnDisable() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

// Picks the first active camera tagged MainCamera in the order they were enabled, else the first
// active one, else null.
Camera* Camera::main()
{
    for (Camera* c : Registry())
    {
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera"))
        {
            return c;
        }
    }
    for (Camera* c : Registry())
    {
        if (c->IsActiveAndEnabled())
        {
            return c;
        }
    }
    return nullptr;
}

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }
float Camera::Aspect() const
{
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Matrix4 Camera::ProjectionMatrix() const
{
    if (m_customProjection)
    {
        return *m_customProjection;
    }
    // The planes are kept positive and apart, since the projection divides by their distance.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic)
    {
        float h = orthographicSize;
        float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = GetTransform();
    // Built from position and rotation only, so the object's scale does not distort the view.
    Matrix4 camToWorld = glm::translate(Matrix4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(camToWorld);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    // Keeps the division finite for a point level with the camera. Behind it w stays negative in
    // perspective, which mirrors x and y; callers can tell by the negative z.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::UnprojectViewport(float vx, float vy, float ndcZ) const
{
    Matrix4 inv = glm::inverse(ViewProjectionMatrix());
    Vector4 p = inv * Vector4(vx * 2.0f - 1.0f, vy * 2.0f - 1.0f, ndcZ, 1.0f);
    return Vector3(p) / p.w;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    // The clip-space depth of a point `viewport.z` in front of the camera.
    Vector4 clip = ProjectionMatrix() * Vector4(0.0f, 0.0f, viewport.z, 1.0f);
    // Depth is not linear in perspective: with planes at 1 and 3, a distance of 2 gives 2 - 3 / 2
    // = 0.5, not 0.
    float ndcZ = clip.z / (std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w);
    return UnprojectViewport(viewport.x, viewport.y, ndcZ);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    Vector3 nearPoint = UnprojectViewport(viewport.x, viewport.y, -1.0f);
    Vector3 farPoint = UnprojectViewport(viewport.x, viewport.y, 1.0f);
    // The ray starts on the near plane, not at the camera, and the direction passed spans the
    // distance to the far plane.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    Vector3 v = ScreenToViewportPoint(Vector3(screen, 0.0f));
    return ViewportPointToRay(Vector2(v.x, v.y));
}

} // namespace engine
