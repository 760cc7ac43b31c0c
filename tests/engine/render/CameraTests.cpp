/*
 * Checks how a camera maps world points to the screen and viewport and back, which camera counts
 * as the main one, and how a target texture or a custom projection changes the mapping. MakeCamera
 * puts a tagged camera object at a given pose, and the tests read its public fields and conversion
 * methods directly, with no engine step between. ExpectNear compares vectors axis by axis, since
 * the round trips go through floating-point matrices.
 */
#include "RenderFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace
{
class CameraMath : public test::EngineTest
{
protected:
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, const char* tag = "MainCamera")
    {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float tol)
    {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};
} // namespace

TEST_F(CameraMath, ProjectThenUnprojectReturnsThePoint)
{
    Camera* cam = MakeCamera({0, 30, -11}, {55, 0, 0});
    struct Case
    {
        bool ortho;
        Vector3 world;
    };
    const Case cases[] = {
        {false, {0, 0, 0}}, {false, {3, 1, 12}}, {false, {-7, 0.5f, 25}}, {true, {0, 0, 0}}, {true, {4, -2, 9}}};
    for (const Case& c : cases)
    {
        cam->orthographic = c.ortho;
        cam->orthographicSize = 12.0f;
        // The returned z carries the depth of the point, which lets the next call recover one
        // world point instead of a whole ray.
        Vector3 screen = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f);
        Vector3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 1e-3f);
        // The ray through the projected point passes through the world point.
        Ray ray = cam->ScreenPointToRay(Vector2(screen));
        // Measured from the ray's own origin: an orthographic ray starts off the camera's axis, so
        // a direction taken from the camera position would not match.
        Vector3 toPoint = c.world - ray.origin;
        ExpectNear(glm::normalize(toPoint), ray.direction, 1e-3f);
    }
}

TEST_F(CameraMath, CentreRayRunsAlongForwardAndScreenIsBottomLeft)
{
    Camera* cam = MakeCamera({1, 2, 3}, {20, 40, 0});
    Ray ray = cam->ScreenPointToRay(Vector2(Screen::Width() * 0.5f, Screen::Height() * 0.5f));
    ExpectNear(ray.direction, cam->GetTransform().Forward(), 1e-4f);
    // The origin lies on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam->GetTransform().GetPosition(), cam->GetTransform().Forward()),
                cam->nearClipPlane, 1e-3f);

    // A camera with no rotation: a point up and to the right lands up and to the right of centre.
    Camera* flat = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Vector3 s = flat->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(s.x, Screen::Width() * 0.5f);
    EXPECT_GT(s.y, Screen::Height() * 0.5f);
    // The screen z is the distance ahead of the camera in world units, not a depth squeezed into 0
    // to 1.
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
}

TEST_F(CameraMath, RigCameraSeesTheOriginOnTheCentreLine)
{
    // The origin lies atan(30 / 11), about 70 degrees, below the horizontal, and the camera is
    // pitched down by 55, so the origin appears about 15 degrees under the centre.
    Camera* cam = MakeCamera({0, 30, -11}, {55, 0, 0});
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, Screen::Width() * 0.5f, 0.5f);
    EXPECT_GT(s.y, 0.0f);                    // on screen...
    EXPECT_LT(s.y, Screen::Height() * 0.5f); // ...below the middle: the camera looks ahead
    EXPECT_GT(s.z, 0.0f);
    // The ray through the screen centre meets the ground ahead of the origin.
    Ray ray = cam->ScreenPointToRay(Vector2(Screen::Width() * 0.5f, Screen::Height() * 0.5f));
    // Solves origin.y + t * direction.y = 0 for the ground plane. The expected z is -11 + 30 /
    // tan(55°), about 10.
    float t = -ray.origin.y / ray.direction.y;
    EXPECT_NEAR(ray.GetPoint(t).z, -11.0f + 30.0f / std::tan(55.0f * Mathf::Deg2Rad), 1e-2f);
}

TEST_F(CameraMath, MainPrefersTheTaggedCameraAndUsesTargetSize)
{
    // With no tagged camera in the scene, an untagged one still serves as the main camera.
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), other);
    Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    // An inactive object rules its camera out just as a disabled component does, so now neither
    // camera qualifies.
    other->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    main->SetEnabled(true);
    main->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(main->PixelWidth(), 200);
    EXPECT_FLOAT_EQ(main->Aspect(), 2.0f);
    Vector3 centre = main->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
}

TEST_F(CameraMath, CustomProjectionOverridesTheFields)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Matrix4 ortho = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
    cam->SetProjectionMatrix(ortho);
    // The box spans -1 to 1 on both axes, so x = 0.5 maps to (0.5 + 1) / 2 = 0.75 and y = -0.5 to
    // 0.25.
    Vector3 v = cam->WorldToViewportPoint({0.5f, -0.5f, 10});
    EXPECT_NEAR(v.x, 0.75f, 1e-4f);
    EXPECT_NEAR(v.y, 0.25f, 1e-4f);
    cam->ResetProjectionMatrix();
    EXPECT_NE(cam->WorldToViewportPoint({0.5f, -0.5f, 10}).x, 0.75f);
}
