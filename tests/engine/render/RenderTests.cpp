// Pictures drawn offscreen through the real OpenGL backend: colours where they must be, text
// that changes pixels, instancing that keeps draw calls flat, render textures, the interface.
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <stb_image.h>

using namespace engine;

namespace
{
// Base of the picture tests. The helpers add objects to the running engine and hand back raw
// pointers that nothing here deletes. TearDown takes the engine down before the window, so the GL
// context outlives whatever the renderer holds. A test sets up its scene first and then calls
// Frame(), which steps the engine once and returns the pixels.
class Pictures : public test::GpuTest
{
protected:
    // The camera sits at z -10 and keeps its default rotation, so objects around the origin are in
    // view and a smaller z means nearer to the camera. Each call tags its camera "MainCamera", so
    // a test with a second camera has to retag one of them.
    Camera* MakeCamera(const Color& background)
    {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    // Without a mesh argument the box primitive is used. Each call makes its own Material, so
    // changing the material of one box cannot recolour another.
    MeshRenderer* MakeBox(const Vector3& pos, const Vector3& scale, const Color& color,
                          ShaderKind shader = ShaderKind::Unlit, std::shared_ptr<Mesh> mesh = nullptr)
    {
        GameObject* go = GameObject::Create("Box");
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetMesh(mesh ? mesh : MeshPrimitives::Box());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(shader, color));
        return r;
    }
    // For the default 270 × 480 picture this is the pixel at column 135, row 240.
    static Color32 Centre(const PixelImage& img) { return img.At(img.width / 2, img.height / 2); }
    // Alpha is not compared, so a test that cares about it checks it separately. The tolerance is
    // per channel and leaves room for rounding on different drivers.
    static void ExpectColor(Color32 got, Color32 want, int tol = 3)
    {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }
    // Counts the pixels that differ inside x0..x1 and y0..y1, with the end column and row left
    // out. Both pictures must cover that area.
    static int Differences(const PixelImage& a, const PixelImage& b, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                Color32 p = a.At(x, y), q = b.At(x, y);
                // The three channel differences are added up and alpha is ignored. A pixel that is
                // off by 10 in each channel sums to 30 and still counts as equal; 11, 10 and 10
                // make 31 and count as changed.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30)
                {
                    ++n;
                }
            }
        }
        return n;
    }
};
} // namespace

TEST_F(Pictures, SimpleSceneIsNotBlankAndShowsTheBoxAtTheCentre)
{
    MakeCamera(Color(0, 0, 1, 1));
    MakeBox({0, 0, 0}, {3, 3, 3}, Color(1, 0, 0, 1));
    PixelImage img = Frame();
    ASSERT_EQ(img.width, Width());
    ASSERT_EQ(img.height, Height());
    ExpectColor(Centre(img), {255, 0, 0, 255});
    ExpectColor(img.At(2, 2), {0, 0, 255, 255}); // top-left corner: background
    EXPECT_EQ(Centre(img).a, 255);
    // The camera and the background add nothing to this count; it is the one box.
    EXPECT_EQ(Renderer::LastFrameStats().meshInstances, 1);

    // A box above the centre shows in the top half of the picture (rows are stored from the top).
    MakeBox({0, 3, -2}, {1, 1, 1}, Color(0, 1, 0, 1));
    // This box is also nearer to the camera than the first one, at z -2, so the red box cannot
    // hide it.
    img = Frame();
    bool greenAbove = false;
    // Which row the box lands on depends on the projection, so the whole centre column of the
    // upper half is searched instead of one fixed pixel.
    for (int y = 0; y < img.height / 2; ++y)
    {
        Color32 p = img.At(img.width / 2, y);
        greenAbove = greenAbove || (p.g > 200 && p.r < 50);
    }
    EXPECT_TRUE(greenAbove);
}

TEST_F(Pictures, LitTransparentAndCapturedToPng)
{
    MakeCamera(Color(0, 0, 0, 1));
    MakeBox({0, 0, 0}, {3, 3, 3}, Color(1, 1, 1, 1), ShaderKind::Lit, MeshPrimitives::Sphere());
    // A thin slab between the camera and the sphere, wide enough to cover the centre pixel.
    MeshRenderer* glass = MakeBox({0, 0, -3}, {8, 8, 0.1f}, Color(0, 0, 1, 1));
    // The transparent queue has the slab blended over the opaque sphere. At alpha 0.5 red comes
    // out as half of the sphere's red, while blue gets about 127 more from the glass, which leaves
    // a wide margin over the 40 checked below.
    glass->GetMaterial().SetQueue(RenderQueue::Transparent);
    glass->GetMaterial().SetFloat("_Alpha", 0.5f);
    PixelImage img = Frame();
    Color32 c = Centre(img);
    EXPECT_GT(c.b, c.r + 40); // blue glass over a lit white sphere
    EXPECT_GT(c.r, 40);       // the sphere shows through
    // The folder is deleted when the test returns, including an early return from a failed ASSERT.
    test::TempFolder folder;
    std::string path = folder.path + "/frame.png";
    std::string error;
    // No frame is stepped in between, so the file should hold the same picture as img and its
    // pixels can be compared with it.
    ASSERT_TRUE(Renderer::CaptureFrameToPng(path, &error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file stores, so the index below can
    // count four bytes a pixel; n receives the file's own channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, Width());
    EXPECT_EQ(h, Height());
    // Byte offset of the pixel that Centre() reads: at 270 × 480 it is (240 * 270 + 135) * 4 =
    // 259740, and two bytes further lies blue.
    std::size_t mid = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_NEAR(data[mid + 2], c.b, 1);
    stbi_image_free(data);
    // The picture itself is valid, so the failure can only come from the folder that does not
    // exist. The message must name the path.
    EXPECT_FALSE(PngWriter::Write(folder.path + "/missing/dir/x.png", img, &error));
    EXPECT_NE(error.find("missing/dir/x.png"), std::string::npos);
}

TEST_F(Pictures, WorldTextChangesPixelsWhereTheLabelIs)
{
    MakeCamera(Color(0.2f, 0.2f, 0.2f, 1));
    // Taken before the label exists, so each later difference comes from the label.
    PixelImage before = Frame();
    GameObject* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextLabel>();
    label->text = "<color=#FF0000FF>X</color>2 <color=lime>÷</color>3";
    label->fontSize = 30.0f;
    PixelImage after = Frame();
    int changed = Differences(before, after, 0, 0, Width(), Height());
    EXPECT_GT(changed, 300);
    // Only around the centre line: the top fifth is untouched.
    EXPECT_EQ(Differences(before, after, 0, 0, Width(), Height() / 5), 0);
    // Searches the 60 rows around the middle, 210 to 269 at the default height, for both tag
    // colours. Finding them shows that the hex value and the colour name each reach the glyphs
    // they enclose.
    bool red = false, green = false;
    for (int x = 0; x < Width(); ++x)
    {
        for (int y = Height() / 2 - 30; y < Height() / 2 + 30; ++y)
        {
            Color32 p = after.At(x, y);
            red = red || (p.r > 200 && p.g < 80);
            green = green || (p.g > 200 && p.r < 80);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
    // The space between 2 and ÷ draws nothing and is not counted.
    EXPECT_EQ(Renderer::LastFrameStats().textGlyphs, 4); // X, 2, ÷, 3

    label->color.a = 0.0f; // a faded label draws nothing
    EXPECT_EQ(Differences(before, Frame(), 0, 0, Width(), Height()), 0);
}

TEST_F(Pictures, InstancingKeepsDrawCallsFlatAsTheCrowdGrows)
{
    MakeCamera(Color(0, 0, 0, 1));
    // The whole crowd uses just these two meshes, which is what allows a handful of draw calls to
    // cover it.
    auto body = MeshPrimitives::Capsule(0.2f, 1.0f);
    auto head = MeshPrimitives::Sphere(0.2f);
    auto material = std::make_shared<Material>(ShaderKind::Lit, Color(1, 1, 0, 1));
    // Adds n figures of six parts each, one head and five bodies, in rows of 40. Figure 41 stands
    // at x = 1 * 0.3 - 6 = -5.7 and y = 1 * 0.3 - 4 = -3.7. Numbering restarts with each call, so
    // the second crowd overlaps the first, which does not matter for the counts.
    auto spawn = [&](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            GameObject* root = GameObject::Create("Figure");
            root->GetTransform().SetPosition(
                {static_cast<float>(i % 40) * 0.3f - 6.0f, static_cast<float>(i / 40) * 0.3f - 4.0f, 5});
            for (int part = 0; part < 6; ++part)
            {
                GameObject* p = GameObject::Create("Part", &root->GetTransform());
                p->AddComponent<MeshFilter>()->SetMesh(part == 0 ? head : body);
                auto* r = p->AddComponent<MeshRenderer>();
                r->SetSharedMaterial(material);
                // Asking for the renderer's own material gives every part a separate one, in seven
                // hues. Draws therefore have to be merged although the material objects and
                // colours differ; grouping by material object would fail the test.
                r->GetMaterial().SetColor(HSVToRGB(static_cast<float>(i % 7) / 7.0f, 0.8f, 1.0f)); // own instance
            }
        }
    };
    spawn(100);
    Frame();
    // Kept as a copy, because the next frame brings new numbers.
    RenderStats small = Renderer::LastFrameStats();
    spawn(900);
    Frame();
    RenderStats large = Renderer::LastFrameStats();
    EXPECT_EQ(small.meshInstances, 600);
    // The first crowd is still there: 100 * 6 + 900 * 6 = 6000.
    EXPECT_EQ(large.meshInstances, 6000);
    EXPECT_EQ(large.drawCalls, small.drawCalls);
    EXPECT_LE(large.drawCalls, 4);
}

TEST_F(Pictures, CameraDrawsIntoARenderTexture)
{
    Camera* cam = MakeCamera(Color(0, 0, 1, 1));
    auto target = std::make_shared<RenderTexture>(64, 32);
    // From here on the camera draws into the texture, so the picture returned by Frame() is
    // ignored and the texture is read back instead.
    cam->targetTexture = target;
    MakeBox({0, 0, 0}, {2, 2, 2}, Color(1, 0, 0, 1));
    Frame();
    PixelImage img = Renderer::ReadPixels(*target);
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    ExpectColor(Centre(img), {255, 0, 0, 255});
    ExpectColor(img.At(1, 1), {0, 0, 255, 255});
    // A texture that no camera has drawn into reads back as an empty picture, not as black pixels.
    EXPECT_TRUE(Renderer::ReadPixels(RenderTexture(8, 8)).Empty()); // never drawn into
}

TEST_F(Pictures, InterfaceFadesWithItsGroupAndDrawsSliderFill)
{
    MakeCamera(Color(0, 0, 0, 1));
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    auto* group = root->AddComponent<ui::CanvasGroup>();
    GameObject* panel = GameObject::Create("Panel", &root->GetTransform());
    // The panel covers the whole canvas, so the centre pixel shows the group's alpha directly.
    panel->AddComponent<ui::RectTransform>()->StretchToParent();
    panel->AddComponent<ui::Image>()->color = Color(1, 1, 1, 1);
    group->SetAlpha(0.5f);
    // White at half alpha over black is 0.5 * 255 = 127.5, hence 128 with a small tolerance.
    ExpectColor(Centre(Frame()), {128, 128, 128, 255}, 2);
    group->SetAlpha(0.0f);
    // At alpha zero nothing may be left of the panel, so the black must be exact.
    ExpectColor(Centre(Frame()), {0, 0, 0, 255}, 0);

    // A progress bar across the middle, half full.
    group->SetAlpha(1.0f);
    // The white panel would otherwise still show behind the empty half of the bar.
    panel->SetActive(false);
    GameObject* bar = GameObject::Create("Bar", &root->GetTransform());
    auto* barRect = bar->AddComponent<ui::RectTransform>();
    // The anchors span the full width at mid-height and sizeDelta is added to that span, so the
    // bar is as wide as the canvas and 200 units high.
    barRect->anchorMin = {0, 0.5f};
    barRect->anchorMax = {1, 0.5f};
    barRect->sizeDelta = {0, 200};
    auto* slider = bar->AddComponent<ui::Slider>();
    GameObject* fill = GameObject::Create("Fill", &bar->GetTransform());
    auto* fillRect = fill->AddComponent<ui::RectTransform>();
    fillRect->StretchToParent();
    fill->AddComponent<ui::Image>()->color = Color(1, 0, 0, 1);
    // The slider sizes this rectangle from its value. At 0.5 the fill ends at the middle, so
    // column 67 is red and column 202 shows the background.
    slider->fillRect = fillRect;
    slider->SetValue(0.5f);
    PixelImage img = Frame();
    ExpectColor(img.At(Width() / 4, Height() / 2), {255, 0, 0, 255});
    ExpectColor(img.At(Width() * 3 / 4, Height() / 2), {0, 0, 0, 255});
    EXPECT_GE(Renderer::LastFrameStats().uiElements, 1);
}

TEST_F(Pictures, ACameraCanvasDrawsIntoItsCamerasPictureOnly)
{
    MakeCamera(Color(0, 0, 0, 1)); // the screen's
    Camera* shot = MakeCamera(Color(0, 0, 1, 1));
    // MakeCamera tagged this one as the main camera too; without the retag there would be two.
    shot->GetGameObject().SetTag("Untagged");
    auto picture = std::make_shared<RenderTexture>(64, 32);
    shot->targetTexture = picture;
    GameObject* root = GameObject::Create("Caption");
    auto* canvas = root->AddComponent<ui::Canvas>();
    // In this mode the canvas belongs to the picture of its worldCamera, here the 64 × 32 texture,
    // and is laid out to that picture's shape.
    canvas->renderMode = ui::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = shot;
    GameObject* band = GameObject::Create("Band", &root->GetTransform());
    auto* rect = band->AddComponent<ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0.5f}; // the lower half of the picture it is drawn into
    rect->sizeDelta = {0, 0};
    band->AddComponent<ui::Image>()->color = Color(1, 0, 0, 1);

    PixelImage screen = Frame();
    PixelImage shotPixels = Renderer::ReadPixels(*picture);
    // The screen's camera must show no trace of the band, so no tolerance is given.
    ExpectColor(Centre(screen), {0, 0, 0, 255}, 0);
    ExpectColor(shotPixels.At(32, 28), {255, 0, 0, 255}); // rows from the top: the lower half
    ExpectColor(shotPixels.At(32, 3), {0, 0, 255, 255});

    canvas->worldCamera.Reset(); // without its camera the canvas draws over the screen
    screen = Frame();
    // Row 360 of 480 lies in the lower half and row 120 in the upper, so the band keeps its
    // anchors when it moves to the screen.
    ExpectColor(screen.At(Width() / 2, Height() * 3 / 4), {255, 0, 0, 255});
    ExpectColor(screen.At(Width() / 2, Height() / 4), {0, 0, 0, 255});
}

TEST_F(Pictures, AGlowingLabelLightsThePixelsAroundItsGlyphs)
{
    MakeCamera(Color(0, 0, 0, 1));
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Label", &root->GetTransform());
    go->AddComponent<ui::RectTransform>()->sizeDelta = {1000, 600};
    auto* text = go->AddComponent<ui::Text>();
    text->text = "GLOW";
    text->fontSize = 300.0f;
    text->color = Color(1, 0, 0, 1);
    text->fontMaterial = std::make_shared<ui::FontMaterial>();
    // The fill is pure red, so green in the picture can only come from the glow.
    text->fontMaterial->glowColor = Color(0, 1, 0, 1);
    auto greenPixels = [](const PixelImage& img)
    {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
        {
            for (int x = 0; x < img.width; ++x)
            {
                n += img.At(x, y).g > 60 ? 1 : 0;
            }
        }
        return n;
    };
    // A glow colour alone draws nothing; the power has to be raised as well.
    EXPECT_EQ(greenPixels(Frame()), 0);
    // The material is changed in place and not assigned again, so the next frame must read its
    // current values.
    text->fontMaterial->SetGlowPower(1.0f);
    EXPECT_GT(greenPixels(Frame()), 20);
}

TEST_F(Pictures, ParticlesAreDrawn)
{
    MakeCamera(Color(0, 0, 0, 1));
    PixelImage before = Frame();
    GameObject* go = GameObject::Create("FX");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without speed the particles stay where they are born, at the centre of the picture.
    ps->startSpeed = {0, 0};
    ps->startSize = {1, 1};
    // With no steady emission the burst at time zero is the only source, which makes the count
    // exactly 50.
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 50}};
    ps->startColorA = ps->startColorB = Color(1, 1, 0, 1);
    PixelImage after = Frame();
    EXPECT_EQ(Renderer::LastFrameStats().particles, 50);
    // The window is 20 × 20 pixels around the centre, 400 in all, and more than 50 of them must
    // change.
    EXPECT_GT(Differences(before, after, Width() / 2 - 10, Height() / 2 - 10, Width() / 2 + 10, Height() / 2 + 10), 50);
}
