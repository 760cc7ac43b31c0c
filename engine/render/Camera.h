// A camera component: perspective or orthographic projection of the left-handed world (Y up,
// +Z forward) onto the screen, and the screen <-> world maths (origin bottom-left, y up) at the
// size of engine::Screen or of its target texture. Pure maths: it works the same with and
// without a window; the renderer reads it but the camera never draws or touches a backend.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine
{

class RenderTexture;

/// What a camera fills its picture with before drawing.
enum class CameraClearFlags
{
    Skybox,     ///< the sky gradient of RenderSettings
    SolidColor, ///< backgroundColor
    Depth,      ///< keep the colour, clear depth only
    Nothing     ///< clear nothing
};

class Camera : public Component
{
public:
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    /// Every enabled camera, in the order they were enabled (the renderer sorts by depth).
    static const std::vector<Camera*>& AllCameras();

    bool orthographic = false;
    float fieldOfView = 60.0f;     ///< vertical, degrees (perspective)
    float orthographicSize = 5.0f; ///< half the vertical extent in world units (orthographic)
    float nearClipPlane = 0.3f;    ///< world units
    float farClipPlane = 1000.0f;  ///< world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0.0f;                           ///< cameras draw in increasing depth
    int cullingMask = -1;                         ///< layers drawn (bit per GameObject layer)
    std::shared_ptr<RenderTexture> targetTexture; ///< null = the screen

    /// Picture size in pixels: the target texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// The projection in use (OpenGL clip space): the one set by SetProjectionMatrix, else built
    /// from the fields above.
    Matrix4 ProjectionMatrix() const;
    /// Overrides the projection until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4& projection) { m_customProjection = projection; }
    void ResetProjectionMatrix() { m_customProjection.reset(); }
    /// World to camera space (left-handed: +Z looks forward); scale of the object is ignored.
    Matrix4 WorldToCameraMatrix() const;
    /// Projection × view.
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    /// Screen pixels (origin bottom-left) of a world point; z = depth in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// World point at screen pixels (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// Viewport coordinates (0..1, origin bottom-left) of a world point; z = depth.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// World point at viewport (x, y) and depth z.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// Ray from the near plane through screen pixels (x, y).
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }
    /// Ray from the near plane through viewport (x, y).
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 UnprojectViewport(float vx, float vy, float ndcZ) const;
    std::optional<Matrix4> m_customProjection;
};

} // namespace engine
