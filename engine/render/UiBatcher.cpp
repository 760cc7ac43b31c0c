#include "engine/render/UiBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine
{

namespace
{
struct Emitter
{
    UiBatch& out;
    Vector2 canvasSize;

    void Use(const Texture* texture, const Font* font)
    {
        if (out.ranges.empty() || out.ranges.back().texture != texture || out.ranges.back().font != font ||
            out.ranges.back().canvasSize != canvasSize)
        {
            UiDrawRange r;
            r.texture = texture;
            r.font = font;
            r.first = static_cast<std::uint32_t>(out.vertices.size());
            r.canvasSize = canvasSize;
            out.ranges.push_back(r);
        }
    }
    void Vertex(const glm::mat3& m, Vector2 p, Vector2 uv, const Color& c, Vector2 centre, const Vector4& params)
    {
        Vector3 t = m * Vector3(p, 1.0f);
        out.vertices.push_back({Vector2(t), uv, c, p - centre, params});
        out.ranges.back().count++;
    }
    // A quad given by its corners in the widget's frame; uv likewise.
    void Quad(const glm::mat3& m, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, const Color& c, Vector2 centre,
              const Vector4& params)
    {
        Vertex(m, {p0.x, p0.y}, {uv0.x, uv0.y}, c, centre, params);
        Vertex(m, {p1.x, p0.y}, {uv1.x, uv0.y}, c, centre, params);
        Vertex(m, {p1.x, p1.y}, {uv1.x, uv1.y}, c, centre, params);
        Vertex(m, {p0.x, p0.y}, {uv0.x, uv0.y}, c, centre, params);
        Vertex(m, {p1.x, p1.y}, {uv1.x, uv1.y}, c, centre, params);
        Vertex(m, {p0.x, p1.y}, {uv0.x, uv1.y}, c, centre, params);
    }
};

// The part of `rect` a picture keeping its texture's aspect ratio covers: as large as fits,
// placed by the pivot.
ui::Rect FitAspect(const ui::Rect& rect, const Texture& tex, Vector2 pivot)
{
    const float aspect = static_cast<float>(tex.Width()) / static_cast<float>(std::max(tex.Height(), 1));
    if (aspect <= 0.0f || rect.size.y <= 0.0f)
    {
        return rect;
    }
    Vector2 size = rect.size;
    if (size.x / size.y > aspect)
    {
        size.x = size.y * aspect;
    }
    else
    {
        size.y = size.x / aspect;
    }
    return {rect.min + (rect.size - size) * pivot, size};
}

/// What every kind of image emission shares: where the picture goes and how it is tinted.
struct ImageArea
{
    const glm::mat3& m;
    ui::Rect rect;
    Color color;
    Vector2 centre;
    Vector4 params; ///< (unused, half width, half height, corner radius) for the rounded-corner shader
    Vector2 p0, p1; ///< lower-left and upper-right corners
};

/// Nine-slice: the corners keep their size, the edges and the middle stretch.
void EmitSliced(Emitter& e, const ui::Image& img, const Texture& tex, ImageArea a)
{
    // Border sizes in canvas units and in uv.
    float ppu = std::max(img.pixelsPerUnit, 1e-3f);
    Vector2 texSize(static_cast<float>(tex.Width()), static_cast<float>(tex.Height()));
    float bl = img.border.x / ppu, bb = img.border.y / ppu, br = img.border.z / ppu, bt = img.border.w / ppu;
    float scale = std::min({1.0f, a.rect.size.x / std::max(bl + br, 1e-3f), a.rect.size.y / std::max(bb + bt, 1e-3f)});
    float xs[4] = {a.p0.x, a.p0.x + bl * scale, a.p1.x - br * scale, a.p1.x};
    float ys[4] = {a.p0.y, a.p0.y + bb * scale, a.p1.y - bt * scale, a.p1.y};
    float us[4] = {0.0f, img.border.x / texSize.x, 1.0f - img.border.z / texSize.x, 1.0f};
    // Texture rows run from the top: v = 1 at the bottom edge of the widget.
    float vs[4] = {1.0f, 1.0f - img.border.y / texSize.y, img.border.w / texSize.y, 0.0f};
    a.params.w = 0.0f;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            e.Quad(a.m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, a.color,
                   a.centre, a.params);
        }
    }
}

/// A horizontal or vertical fill: the part `fill` of the picture from its origin edge.
void EmitLinearFill(Emitter& e, const ui::Image& img, float fill, const ImageArea& a)
{
    Vector2 q0 = a.p0, q1 = a.p1, uv0(0, 1), uv1(1, 0);
    bool horizontal = img.fillMethod == ui::FillMethod::Horizontal;
    int axis = horizontal ? 0 : 1;
    if (img.fillOrigin == 0)
    {
        q1[axis] = a.p0[axis] + (a.p1[axis] - a.p0[axis]) * fill;
        uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * fill;
    }
    else
    {
        q0[axis] = a.p1[axis] - (a.p1[axis] - a.p0[axis]) * fill;
        uv0[axis] = uv1[axis] + (uv0[axis] - uv1[axis]) * fill;
    }
    e.Quad(a.m, q0, q1, uv0, uv1, a.color, a.centre, a.params);
}

/// Radial: a fan from the centre over `fill` of a turn, its rim on the rectangle's edge.
void EmitRadialFill(Emitter& e, const ui::Image& img, float fill, ImageArea a)
{
    constexpr float kStartAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kStartAngles[std::clamp(img.fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    float sweep = fill * 2.0f * Mathf::Pi * (img.fillClockwise ? -1.0f : 1.0f);
    Vector2 half = a.rect.size * 0.5f;
    // Angles of the fan: the steps, then extra points at the corners that keep the rim exact
    // between steps (fixed storage: at most 65 steps and 18 corner crossings).
    constexpr int kSteps = 64;
    float all[kSteps + 1 + 18];
    std::size_t count = 0;
    int steps = std::max(1, static_cast<int>(std::ceil(kSteps * fill)));
    for (int i = 0; i <= steps; ++i)
    {
        all[count++] = start + sweep * static_cast<float>(i) / steps;
    }
    const Vector2 centre = a.centre;
    auto rim = [&](float angle)
    {
        Vector2 d(std::cos(angle), std::sin(angle));
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return centre + d * t;
    };
    auto uvOf = [&](Vector2 p)
    { return Vector2((p.x - a.p0.x) / a.rect.size.x, 1.0f - (p.y - a.p0.y) / a.rect.size.y); };
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (int k = -4; k <= 4; ++k)
    {
        for (float base : {std::atan2(half.y, half.x), std::atan2(half.y, -half.x)})
        {
            float angle = base + k * Mathf::Pi;
            if (angle > lo && angle < hi)
            {
                all[count++] = angle;
            }
        }
    }
    std::sort(all, all + count);
    a.params.w = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        Vector2 from = rim(all[i]), to = rim(all[i + 1]);
        e.Vertex(a.m, centre, uvOf(centre), a.color, centre, a.params);
        e.Vertex(a.m, from, uvOf(from), a.color, centre, a.params);
        e.Vertex(a.m, to, uvOf(to), a.color, centre, a.params);
    }
}

/// The whole picture on one quad (a raw image's uv rectangle applied).
void EmitSimple(Emitter& e, const ui::Image& img, const ImageArea& a)
{
    // Texture rows run from the top; uvRect counts from the bottom-left of the texture.
    Vector2 uv0(0, 1), uv1(1, 0);
    if (auto* raw = detail::CachedCast<const ui::RawImage>(&img))
    {
        const Vector4& r = raw->uvRect;
        uv0 = {r.x, 1.0f - r.y};
        uv1 = {r.x + r.z, 1.0f - (r.y + r.w)};
    }
    e.Quad(a.m, a.p0, a.p1, uv0, uv1, a.color, a.centre, a.params);
}

void EmitImage(Emitter& e, const ui::Image& img, const ui::Rect& widgetRect, const glm::mat3& m, float alpha,
               Vector2 pivot)
{
    const ui::Rect rect = img.preserveAspect && img.texture && img.type != ui::ImageType::Sliced
                              ? FitAspect(widgetRect, *img.texture, pivot)
                              : widgetRect;
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0.001f || rect.size.x <= 0.0f || rect.size.y <= 0.0f)
    {
        return;
    }
    e.out.elements++;
    const Texture* tex = img.texture.get();
    if (img.texture)
    {
        e.out.textures.push_back(img.texture);
    }
    e.Use(tex, nullptr);
    float radius = std::min({img.cornerRadius, rect.size.x * 0.5f, rect.size.y * 0.5f});
    const ImageArea area{m,
                         rect,
                         c,
                         rect.Center(),
                         Vector4(0.0f, rect.size.x * 0.5f, rect.size.y * 0.5f, std::max(radius, 0.0f)),
                         rect.min,
                         rect.Max()};

    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (img.type == ui::ImageType::Sliced && tex && img.border != Vector4(0.0f))
    {
        EmitSliced(e, img, *tex, area);
    }
    else if (img.type == ui::ImageType::Filled && fill <= 0.0f)
    {
        return; // nothing of it shows
    }
    else if (img.type == ui::ImageType::Filled && img.fillMethod != ui::FillMethod::Radial360)
    {
        EmitLinearFill(e, img, fill, area);
    }
    else if (img.type == ui::ImageType::Filled)
    {
        EmitRadialFill(e, img, fill, area);
    }
    else
    {
        EmitSimple(e, img, area);
    }
}

void EmitText(Emitter& e, const ui::Text& text, const ui::Rect& rect, const glm::mat3& m, float alpha)
{
    if (text.text.empty() || alpha * text.color.a <= 0.001f)
    {
        return;
    }
    e.out.elements++;
    const TextLayoutResult& layout = e.out.textLayouts.Get(text, rect.size);
    Vector2 centre = rect.Center();
    if (!text.wrap)
    {
        // Without a box width the layout aligns on the origin: move it to the rectangle's side.
        int column = static_cast<int>(text.alignment) % 3;
        centre.x = column == 0 ? rect.min.x : column == 1 ? centre.x : rect.Max().x;
    }
    float a = text.color.a * alpha;
    enum class Pass
    {
        Glow,
        Outline,
        Fill
    };
    auto emitPass = [&](Pass pass)
    {
        for (const GlyphQuad& q : layout.quads)
        {
            const Font* font = q.bold ? &Font::Bold() : &Font::Default();
            e.Use(nullptr, font);
            Color c = pass == Pass::Outline ? text.outlineColor
                      : pass == Pass::Glow  ? text.fontMaterial->glowColor
                                            : q.color;
            c.a *= a;
            // Mode 1 fills the distance field above the threshold, 2 the outline, 3 a soft glow
            // that fades from the glyph's edge down to the threshold.
            float threshold = 0.5f;
            float mode = 1.0f;
            if (pass == Pass::Outline)
            {
                threshold = 0.5f - 0.5f * std::clamp(text.outlineWidth, 0.0f, 1.0f);
                mode = 2.0f;
            }
            else if (pass == Pass::Glow)
            {
                threshold = 0.5f - 0.5f * text.fontMaterial->GetGlowPower();
                mode = 3.0f;
            }
            Vector4 params(mode, threshold, 0.0f, 0.0f);
            e.Quad(m, q.min + centre, q.max + centre, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, c, centre,
                   params);
        }
    };
    if (text.fontMaterial && text.fontMaterial->GetGlowPower() > 0.0f)
    {
        emitPass(Pass::Glow);
    }
    if (text.outlineWidth > 0.0f)
    {
        emitPass(Pass::Outline);
    }
    emitPass(Pass::Fill);
}

// A slider's fill rectangle (normally a child, drawn after the slider) spans its value.
void FitSliderFill(const ui::Slider& s)
{
    if (ui::RectTransform* fill = s.fillRect.Get())
    {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = s.NormalizedValue();
    }
}

// Draws `go` and its subtree. `parentRect` and `parentMatrix` are the rectangle and canvas matrix
// of the nearest widget above (the canvas and identity at the top), handed down so each widget
// costs its own step only.
void Walk(Emitter& e, const GameObject& go, float alpha, const ui::Rect& parentRect, const glm::mat3& parentMatrix,
          const ui::Rect& canvasRect)
{
    if (!go.ActiveInHierarchy())
    {
        return;
    }
    if (auto* group = go.GetComponent<ui::CanvasGroup>(); group && group->IsEnabled())
    {
        alpha = group->ignoreParentGroups ? group->GetAlpha() : alpha * group->GetAlpha();
    }
    // Children of an object without a rectangle are top-level widgets of the canvas.
    ui::Rect rect = canvasRect;
    glm::mat3 m(1.0f);
    if (auto* rt = go.GetComponent<ui::RectTransform>())
    {
        if (auto* slider = go.GetComponent<ui::Slider>(); slider && slider->IsEnabled())
        {
            FitSliderFill(*slider); // before any rectangle below it is computed
        }
        rect = rt->RectIn(parentRect);
        m = parentMatrix * rt->LocalMatrix(rect);
        if (alpha > 0.001f)
        {
            for (const auto& comp : go.GetAllComponents())
            {
                if (!comp->IsEnabled() || comp->IsDestroyRequested())
                {
                    continue;
                }
                if (auto* img = detail::CachedCast<const ui::Image>(comp.get()))
                {
                    EmitImage(e, *img, rect, m, alpha, rt->pivot);
                }
                else if (auto* txt = detail::CachedCast<const ui::Text>(comp.get()))
                {
                    EmitText(e, *txt, rect, m, alpha);
                }
            }
        }
    }
    for (const auto& child : go.GetChildren())
    {
        if (!child->GetComponent<ui::Canvas>()) // a nested canvas draws itself, in its own order
        {
            Walk(e, *child, alpha, rect, m, canvasRect);
        }
    }
}

} // namespace

namespace
{
void BuildSized(const ui::Canvas& canvas, Vector2 canvasSize, UiBatch& out)
{
    Emitter e{out, canvasSize};
    const ui::Rect canvasRect{{0, 0}, canvasSize};
    Walk(e, canvas.GetGameObject(), 1.0f, canvasRect, glm::mat3(1.0f), canvasRect);
}
} // namespace

void UiBatcher::BuildCanvas(const ui::Canvas& canvas, UiBatch& out) { BuildSized(canvas, canvas.Size(), out); }

void UiBatcher::Build(UiBatch& out)
{
    ui::Canvas::AllSorted(out.canvases);
    for (ui::Canvas* c : out.canvases)
    {
        if (c->IsOverlay())
        {
            BuildCanvas(*c, out);
        }
    }
    out.textLayouts.EndFrame();
}

void UiBatcher::BuildForCamera(const Camera& camera, Vector2 pixels, UiBatch& out)
{
    ui::Canvas::AllSorted(out.canvases);
    for (ui::Canvas* c : out.canvases)
    {
        if (!c->IsOverlay() && c->worldCamera.Get() == &camera)
        {
            BuildSized(*c, c->SizeFor(pixels), out);
        }
    }
}

} // namespace engine
