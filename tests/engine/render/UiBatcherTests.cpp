/*
 * Checks the triangles the interface pass produces, on the CPU and without a window. A test builds
 * widgets under one canvas, sets their properties, runs UiBatcher and reads positions, colours,
 * texture coordinates and params from the vertices. Positions are in canvas units with y growing
 * upwards, and the expected numbers rest on a 1080 × 1920 canvas whose centre is at x 540. A quad
 * is six vertices, so vertex counts tell how many quads were drawn.
 */
#include "RenderFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace
{
class Interface : public test::EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture sets up the engine, so it has to run before the first object is
        // created.
        EngineTest::SetUp();
        m_root = GameObject::Create("Canvas");
        m_canvas = m_root->AddComponent<ui::Canvas>();
    }
    // With the default anchors and pivot the image is centred on its parent, and size is its full
    // extent in canvas units.
    ui::Image* AddImage(GameObject* parent, Vector2 size)
    {
        GameObject* go = GameObject::Create("PixelImage", &parent->GetTransform());
        go->AddComponent<ui::RectTransform>()->sizeDelta = size;
        return go->AddComponent<ui::Image>();
    }
    // Starts from an empty batch each time, so no text layout carries over between calls. Tests of
    // the layout cache keep a batch of their own instead.
    UiBatch Build()
    {
        UiBatch b;
        UiBatcher::Build(b);
        return b;
    }
    // Sums half the cross product of two edges for each vertex triple. The absolute value makes
    // winding irrelevant; overlapping triangles count twice, so an exact total also shows that
    // pieces do not overlap.
    static float Area(const UiBatch& b)
    {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3)
        {
            Vector2 a = b.vertices[i].position, p = b.vertices[i + 1].position, q = b.vertices[i + 2].position;
            area += std::abs((p.x - a.x) * (q.y - a.y) - (q.x - a.x) * (p.y - a.y)) * 0.5f;
        }
        return area;
    }
    GameObject* m_root = nullptr;
    ui::Canvas* m_canvas = nullptr;
};
} // namespace

TEST_F(Interface, CanvasScalesTheReferenceResolution)
{
    Screen::SetSize(540, 960);
    // Both sides are half of the 1080 × 1920 reference, so the scale is 0.5 and the canvas still
    // measures 540 / 0.5 = 1080 units.
    EXPECT_FLOAT_EQ(m_canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(m_canvas->Size().x, 1080.0f);
    Screen::SetSize(1080, 1080); // wider than tall: a blend of the two scales
    // The width alone would give 1 and the height 1080 / 1920 = 0.5625; their geometric mean is
    // 0.75.
    EXPECT_NEAR(m_canvas->ScaleFactor(), std::sqrt(1.0f * 0.5625f), 1e-4f);
    // The size is set through a static call, so it is put back to the one the positions in the
    // other tests rest on.
    Screen::SetSize(1080, 1920);
}

TEST_F(Interface, NestedGroupAlphaMultipliesAndZeroHides)
{
    auto* outer = m_root->AddComponent<ui::CanvasGroup>();
    GameObject* inner = GameObject::Create("Inner", &m_root->GetTransform());
    inner->AddComponent<ui::RectTransform>()->StretchToParent();
    auto* innerGroup = inner->AddComponent<ui::CanvasGroup>();
    ui::Image* img = AddImage(inner, {100, 100});
    img->color = Color(1, 1, 1, 0.8f);
    outer->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    UiBatch b = Build();
    ASSERT_EQ(b.vertices.size(), 6u);
    // The image's alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(b.vertices[0].color.a, 0.2f, 1e-5f);
    innerGroup->ignoreParentGroups = true;
    // Only the inner group counts now: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(Build().vertices[0].color.a, 0.4f, 1e-5f);
    outer->SetAlpha(0.0f);
    // The inner group must listen to its parents again, or the outer zero would not reach the
    // image.
    innerGroup->ignoreParentGroups = false;
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(Interface, FillAmountsCoverTheirShareOfTheRectangle)
{
    ui::Image* img = AddImage(m_root, {200, 100});
    img->type = ui::ImageType::Filled;
    struct Case
    {
        ui::FillMethod method;
        float amount;
        float area; // of the 200 × 100 rectangle
    };
    // Radial fills start at the bottom and run clockwise: a quarter turn covers the bottom-left
    // quadrant, half a turn the left half.
    const Case cases[] = {{ui::FillMethod::Horizontal, 0.25f, 5000}, {ui::FillMethod::Vertical, 0.6f, 12000},
                          {ui::FillMethod::Radial360, 0.25f, 5000},  {ui::FillMethod::Radial360, 0.5f, 10000},
                          {ui::FillMethod::Radial360, 1.0f, 20000},  {ui::FillMethod::Horizontal, 0.0f, 0}};
    // The expected area is the amount times 200 * 100, for example 0.6 * 20000 = 12000. An amount
    // of zero has to give no area at all.
    for (const Case& c : cases)
    {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        UiBatch b = Build();
        EXPECT_NEAR(Area(b), c.area, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        // Area cannot tell which half was filled, so this case also checks the side. The rectangle
        // is centred at x 540, and no vertex may lie to the right of that.
        if (c.method == ui::FillMethod::Radial360 && c.amount == 0.5f)
        {
            for (const UiVertex& v : b.vertices)
            {
                EXPECT_LE(v.position.x, 540.0f + 1e-3f); // the left half
            }
        }
    }
}

TEST_F(Interface, NineSliceKeepsItsCornersAndRoundedPanelsCarryTheirRadius)
{
    PixelImage pixels;
    pixels.width = pixels.height = 30;
    pixels.rgba.assign(30 * 30 * 4, 255);
    ui::Image* img = AddImage(m_root, {200, 100});
    img->texture = std::make_shared<Texture>(std::move(pixels));
    img->type = ui::ImageType::Sliced;
    img->border = {10, 10, 10, 10};
    UiBatch b = Build();
    // Nine pieces of one quad each.
    ASSERT_EQ(b.vertices.size(), 9u * 6u);
    // The pieces together still cover 200 * 100, so they leave no gap and do not overlap.
    EXPECT_NEAR(Area(b), 20000.0f, 1.0f);
    // The bottom-left corner quad is 10 × 10 units and maps to the texture's 10-pixel corner.
    const UiVertex& corner = b.vertices[2]; // its top-right vertex
    EXPECT_NEAR(corner.position.x - b.vertices[0].position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(corner.position.y - b.vertices[0].position.y, 10.0f, 1e-3f);
    // The 10-pixel border of a 30-pixel texture ends at u = 10 / 30.
    EXPECT_NEAR(corner.uv.x, 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(b.ranges.front().texture, img->texture.get());

    img->type = ui::ImageType::Simple;
    img->texture.reset();
    img->cornerRadius = 80.0f; // clamped to half the height
    b = Build();
    ASSERT_EQ(b.vertices.size(), 6u);
    // For a plain panel params.w carries the corner radius: 80 is cut to 100 / 2 = 50. params.y
    // carries the height.
    EXPECT_FLOAT_EQ(b.vertices[0].params.w, 50.0f);
    EXPECT_FLOAT_EQ(b.vertices[0].params.y, 100.0f);
}

TEST_F(Interface, RectTransformAnchorsPivotAndScale)
{
    GameObject* go = GameObject::Create("Bar", &m_root->GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-100, 80};
    rt->anchoredPosition = {0, -20};
    // The anchors stretch along the top edge, so the width is 1080 - 100 = 980, starting at x 50.
    // The pivot is the top centre, which puts the top at 1920 - 20 = 1900.
    ui::Rect r = rt->GetRect();
    EXPECT_FLOAT_EQ(r.min.x, 50.0f);
    EXPECT_FLOAT_EQ(r.size.x, 980.0f);
    EXPECT_FLOAT_EQ(r.Max().y, 1900.0f);
    // The pivot at (540, 1900) stays put, so the bar shrinks to x 295..785 and y 1860..1900. The
    // point at x 60 was inside the unscaled bar.
    go->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(rt->ContainsCanvasPoint({540, 1880}));
    EXPECT_FALSE(rt->ContainsCanvasPoint({60, 1880})); // outside once scaled about the pivot
}

TEST_F(Interface, TextEmitsGlyphsWithItsOutlineFirst)
{
    GameObject* go = GameObject::Create("Label", &m_root->GetTransform());
    go->AddComponent<ui::RectTransform>()->sizeDelta = {600, 100};
    auto* text = go->AddComponent<ui::Text>();
    text->text = "<color=red>+</color>10";
    text->outlineWidth = 0.5f;
    UiBatch b = Build();
    // Three glyphs of six vertices, drawn in two passes. The outline takes the first 18, so vertex
    // 18 starts the fill and belongs to the red plus sign.
    ASSERT_EQ(b.vertices.size(), 3u * 6u * 2u);
    EXPECT_FLOAT_EQ(b.vertices.front().params.x, 2.0f); // outline pass
    EXPECT_FLOAT_EQ(b.vertices[18].params.x, 1.0f);
    EXPECT_EQ(b.vertices[18].color, Color(1, 0, 0, 1));
    EXPECT_NE(b.ranges.front().font, nullptr);
}

TEST_F(Interface, AKeptBatchRedrawsALabelOnlyAsItNowReads)
{
    GameObject* go = GameObject::Create("Label", &m_root->GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {600, 100};
    auto* text = go->AddComponent<ui::Text>();
    text->text = "10";
    UiBatch b;
    // Draws into the same batch each time. Clear() drops the vertices of the last frame, while the
    // text layouts stay and are used again, which is what this test is about.
    auto frame = [&]
    {
        b.Clear();
        UiBatcher::Build(b);
    };
    frame();
    ASSERT_EQ(b.vertices.size(), 2u * 6u);
    text->text = "1000";
    frame();
    // A layout kept from the old text would still give two glyphs.
    EXPECT_EQ(b.vertices.size(), 4u * 6u);
    text->color = Color(0, 0, 1, 0.5f); // a new colour reaches the glyphs, the alpha the vertices
    frame();
    EXPECT_EQ(b.vertices.back().color, Color(0, 0, 1, 0.5f));
    // Height of the last vertex while the text is on one line. Since y grows upwards, a wrapped
    // last line must end lower.
    const float wide = b.vertices.back().position.y;
    text->fontSize = 200.0f; // no longer fits on one line of the box: wraps
    text->text = "1000 1000 1000";
    frame();
    EXPECT_LT(b.vertices.back().position.y, wide);
    go->SetActive(false);
    // A layout is dropped only after going unused for a number of frames, so the loop runs well
    // past kKeepFrames, 2 * kKeepFrames + 1 times.
    for (std::uint32_t i = 0; i <= TextLayoutCache::kKeepFrames * 2; ++i)
    {
        frame();
    }
    EXPECT_EQ(b.textLayouts.Size(), 0u); // a label no longer drawn is forgotten
}

TEST_F(Interface, ARawImageShowsThePartOfItsTextureInUvRect)
{
    GameObject* go = GameObject::Create("Picture", &m_root->GetTransform());
    go->AddComponent<ui::RectTransform>()->sizeDelta = {100, 100};
    auto* raw = go->AddComponent<ui::RawImage>();
    raw->texture = std::make_shared<Texture>(engine::PixelImage{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)});
    raw->uvRect = {0.5f, 0.0f, 0.5f, 0.25f}; // the right half of the bottom quarter
    UiBatch b = Build();
    ASSERT_EQ(b.vertices.size(), 6u);
    // Start values beyond any real coordinate, so the first vertex replaces both.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : b.vertices)
    {
        lo = glm::min(lo, v.uv);
        hi = glm::max(hi, v.uv);
    }
    // Texture rows count from the top, so the bottom quarter is v 0.75..1.
    EXPECT_FLOAT_EQ(lo.x, 0.5f);
    EXPECT_FLOAT_EQ(hi.x, 1.0f);
    EXPECT_FLOAT_EQ(lo.y, 0.75f);
    EXPECT_FLOAT_EQ(hi.y, 1.0f);
}

TEST_F(Interface, BestFitPicksTheLargestWholeSizeThatFitsTheRectangle)
{
    GameObject* go = GameObject::Create("Label", &m_root->GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    auto* text = go->AddComponent<ui::Text>();
    text->bestFit = true;
    text->minFontSize = 10.0f;
    text->maxFontSize = 90.0f;
    UiBatch b;
    // Asks the batch for the layout under the same text and rectangle size it was just built with,
    // so the size measured is that of the drawn text.
    auto glyphBounds = [&] // the extent of the laid-out text, as drawn this frame
    {
        b.Clear();
        UiBatcher::Build(b);
        return b.textLayouts.Get(*text, rt->sizeDelta).size;
    };
    struct Case
    {
        const char* text;
        Vector2 rect;
    };
    // A short text, one that has to wrap, and the same text in a larger box. The size must stay
    // inside the rectangle yet fill more than 40% of its height, so always picking the minimum
    // size would fail.
    for (const Case& c : {Case{"Hi", {400, 200}}, Case{"A much longer label that has to wrap over lines", {400, 200}},
                          Case{"A much longer label that has to wrap over lines", {900, 300}}})
    {
        text->text = c.text;
        rt->sizeDelta = c.rect;
        Vector2 size = glyphBounds();
        EXPECT_LE(size.x, c.rect.x + 0.5f) << c.text;
        EXPECT_LE(size.y, c.rect.y + 0.5f) << c.text;
        EXPECT_GT(size.y, c.rect.y * 0.4f) << c.text << ": as large as fits, not just small";
    }
    text->text = "Hi";
    rt->sizeDelta = {400, 200};
    const float big = glyphBounds().y;
    text->maxFontSize = 40.0f; // the cap holds even where more would fit
    // If the text stood at the old limit of 90, a limit of 40 brings it to 40 / 90, about 0.44 of
    // the height, which is below the 0.6 allowed.
    EXPECT_LT(glyphBounds().y, big * 0.6f);
    text->text = "Far too long a label for a box this small to hold";
    rt->sizeDelta = {60, 20};
    // At size 12 the text needs several lines in a box 60 wide, which is more than its 20 units of
    // height. The size must not drop below the minimum to make it fit.
    text->minFontSize = 12.0f;
    EXPECT_GT(glyphBounds().y, 20.0f) << "nothing fits: the minimum size, overflowing";
}

TEST_F(Interface, ASharedFontMaterialsGlowShowsOnEveryLabelUsingIt)
{
    auto material = std::make_shared<ui::FontMaterial>();
    // Two labels hold the same material object, so one change to it has to show on both.
    for (float y : {200.0f, -200.0f})
    {
        GameObject* go = GameObject::Create("Label", &m_root->GetTransform());
        go->AddComponent<ui::RectTransform>()->anchoredPosition = {0, y};
        auto* text = go->AddComponent<ui::Text>();
        text->text = "ok";
        text->fontMaterial = material;
    }
    // Builds a new batch and counts the vertices of the glow pass, which params.x marks with 3;
    // the outline has 2 and the fill 1.
    auto glowVertices = [&]
    {
        UiBatch b = Build();
        return std::count_if(b.vertices.begin(), b.vertices.end(),
                             [](const UiVertex& v) { return v.params.x == 3.0f; });
    };
    EXPECT_EQ(glowVertices(), 0);
    material->SetGlowPower(0.8f);
    EXPECT_EQ(glowVertices(), 2 * 2 * 6); // both labels, two glyphs each, drawn under the fill
    UiBatch b = Build();
    // The glow comes first in the batch, so the fill is painted over it.
    EXPECT_FLOAT_EQ(b.vertices.front().params.x, 3.0f);
    EXPECT_FLOAT_EQ(b.vertices.front().params.y, 0.1f);
    material->SetGlowPower(0.0f);
    // At power zero the glow pass is left out entirely, not drawn invisibly.
    EXPECT_EQ(glowVertices(), 0);
}

TEST_F(Interface, PreserveAspectDrawsTheLargestRectangleOfTheTexturesShapePlacedByThePivot)
{
    GameObject* go = GameObject::Create("Picture", &m_root->GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {200, 100};
    auto* img = go->AddComponent<ui::Image>();
    img->texture = std::make_shared<Texture>(engine::PixelImage{4, 8, std::vector<std::uint8_t>(4 * 8 * 4, 255)});
    // Returns the bounding box of all vertices. The picture is the only widget on the canvas, so
    // this is the rectangle it covers.
    auto drawn = [&]
    {
        UiBatch b = Build();
        ui::Rect r{{1e9f, 1e9f}, {0, 0}};
        Vector2 hi(-1e9f);
        for (const UiVertex& v : b.vertices)
        {
            r.min = glm::min(r.min, v.position);
            hi = glm::max(hi, v.position);
        }
        r.size = hi - r.min;
        return r;
    };
    EXPECT_FLOAT_EQ(drawn().size.x, 200.0f); // off: stretched over the rectangle
    img->preserveAspect = true;
    ui::Rect r = drawn(); // a 1:2 picture in a 200×100 box: 50×100, centred
    EXPECT_FLOAT_EQ(r.size.x, 50.0f);
    EXPECT_FLOAT_EQ(r.size.y, 100.0f);
    // The box is 200 wide around x 540; the picture is 50 wide and starts 25 left of the centre.
    EXPECT_FLOAT_EQ(r.min.x, 540.0f - 25.0f);
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {-100, 0}; // the same box, now placed by its left edge
    // The pivot now lies on the left edge, at 540 - 100 = 440, so the box still spans 440..640.
    // The picture moves from the middle of the box to its left edge, because the spare width is
    // shared out by the pivot.
    EXPECT_FLOAT_EQ(drawn().min.x, 440.0f);
}
