/*
 * Paints the tutorial's looping picture in software, pixel by pixel, into a texture the clip owns.
 * Prepare only arms the clip; the next Advance creates the texture and draws a first frame, and
 * Play has an effect only after that. From then on Advance adds to the clock, and DrawFrame
 * repaints the whole picture from that clock alone, so no frame depends on the one before.
 */
#include "game/ui/shell/TutorialClip.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace
{
// Channels run from 0 to 1; Put scales them by 255 into a byte without clamping, so values outside
// that range would not fit.
struct Rgb
{
    float r, g, b;
};

/// A small canvas over the texture's pixels, drawing in coordinates of 0..1 (y up).
class Painter
{
public:
    explicit Painter(engine::PixelImage& image) : m_image(image) {}

    void Fill(Rgb c)
    {
        for (int y = 0; y < m_image.height; ++y)
        {
            for (int x = 0; x < m_image.width; ++x)
            {
                Put(x, y, c, 1.0f);
            }
        }
    }
    /// A rounded rectangle centred at (cx, cy) with half sizes (hx, hy) and corner radius r.
    void RoundRect(float cx, float cy, float hx, float hy, float r, Rgb c)
    {
        Shape(
            cx - hx, cy - hy, cx + hx, cy + hy,
            [&](float x, float y)
            {
                // Distance to a rounded box: shrink the box by r, measure how far the point lies
                // outside it, then subtract r. With hx 0.16 and r 0.04, a point 0.15 right of the
                // centre gives qx 0.03 and distance -0.01, so it is inside.
                const float qx = std::max(std::abs(x - cx) - (hx - r), 0.0f);
                const float qy = std::max(std::abs(y - cy) - (hy - r), 0.0f);
                return std::sqrt(qx * qx + qy * qy) - r;
            },
            c);
    }
    void Disc(float cx, float cy, float radius, Rgb c)
    {
        Shape(
            cx - radius, cy - radius, cx + radius, cy + radius,
            [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, c);
    }

private:
    template <class Distance> void Shape(float x0, float y0, float x1, float y1, Distance distance, Rgb c)
    {
        const float h = float(m_image.height);
        const float pixel = 1.0f / h; // distances are in units of the picture's height
        // The box gets a pixel of margin for the soft edge and is clamped to the picture, which
        // matters because Put does no bounds check.
        const int px0 = std::max(0, int(std::floor(x0 * h)) - 1), px1 = std::min(m_image.width - 1, int(x1 * h) + 1);
        const int py0 = std::max(0, int(std::floor(y0 * h)) - 1), py1 = std::min(m_image.height - 1, int(y1 * h) + 1);
        for (int py = py0; py <= py1; ++py)
        {
            for (int px = px0; px <= px1; ++px)
            {
                const float d = distance((px + 0.5f) / h, (py + 0.5f) / h);
                // Half a pixel inside the outline gives full coverage, on the outline 0.5, half a
                // pixel outside 0, which smooths the edge.
                const float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
                if (coverage > 0.0f)
                {
                    // Here py counts upward from the bottom while rows are stored from the top, so
                    // py 0 lands in the last row.
                    Put(px, m_image.height - 1 - py, c, coverage);
                }
            }
        }
    }
    void Put(int x, int y, Rgb c, float a)
    {
        std::uint8_t* p = &m_image.rgba[(std::size_t(y) * m_image.width + x) * 4];
        auto mix = [a](std::uint8_t old, float v) { return std::uint8_t(std::lround(old * (1 - a) + v * 255.0f * a)); };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = 255;
    }
    engine::PixelImage& m_image;
};

/// The road the finger draws, as a function of 0..1 (x in units of the height, y up).
void RoadPoint(float aspect, float t, float& x, float& y)
{
    // Both ends sit on the middle column, so the sine alone bends the road: with aspect 1, t 0.5
    // gives (0.78, 0.5).
    const float sx = aspect * 0.5f, sy = 0.18f, ex = aspect * 0.5f, ey = 0.82f;
    x = sx + (ex - sx) * t + std::sin(t * 3.14159f) * aspect * 0.28f;
    y = sy + (ey - sy) * t;
}

const Rgb kWater{0.36f, 0.70f, 0.93f};
const Rgb kPlatform{0.98f, 0.93f, 0.80f};
const Rgb kRoad{1.0f, 0.80f, 0.22f};
const Rgb kRunner{0.20f, 0.30f, 0.55f};
const Rgb kRocket{0.95f, 0.35f, 0.32f};
const Rgb kHand{1.0f, 1.0f, 1.0f};
const Rgb kHandShadow{0.12f, 0.20f, 0.36f};
} // namespace

TutorialClip::TutorialClip(int width, int height) : m_width(width), m_height(height) {}

// A size below 1 leaves the clip unarmed, so there is never a texture and DrawFrame returns before
// dividing by the height.
void TutorialClip::Prepare() { m_preparing = m_width > 0 && m_height > 0; }

void TutorialClip::Play()
{
    // A call made too early is dropped, not remembered; the caller has to wait for IsPrepared.
    if (!m_prepared)
    {
        return;
    }
    m_playing = true;
    m_time = 0.0f;
    DrawFrame();
}

void TutorialClip::Advance(float seconds)
{
    if (m_preparing && !m_prepared)
    {
        // This step ignores `seconds`: it shows the picture at time 0 and leaves playback to Play.
        engine::PixelImage image;
        image.width = m_width;
        image.height = m_height;
        image.rgba.assign(std::size_t(m_width) * m_height * 4, 255);
        m_texture = std::make_shared<engine::Texture>(std::move(image));
        m_texture->repeat = false;
        m_texture->mipmaps = false;
        m_prepared = true;
        DrawFrame();
        return;
    }
    if (!m_playing)
    {
        return;
    }
    m_time += std::max(seconds, 0.0f);
    DrawFrame();
}

void TutorialClip::DrawFrame()
{
    if (!m_texture)
    {
        return;
    }
    engine::PixelImage& image = m_texture->MutablePixels();
    Painter paint(image);
    const float aspect = float(m_width) / float(m_height);
    const float t = std::fmod(m_time, kLoopSeconds);
    // 0-0.4 s the finger rests on the crowd; 0.4-2.0 s it draws; then the crowd walks the road.
    const float draw = std::clamp((t - 0.4f) / 1.6f, 0.0f, 1.0f);
    // The walk ends at 2.9 s, so the final picture holds for the last 0.1 s of the loop.
    const float walk = std::clamp((t - 2.0f) / 0.9f, 0.0f, 1.0f);

    // Later shapes cover earlier ones, so the order below is also the depth order.
    paint.Fill(kWater);
    float x = 0, y = 0;
    RoadPoint(aspect, 0.0f, x, y);
    paint.RoundRect(x, y, 0.16f, 0.09f, 0.04f, kPlatform);
    RoadPoint(aspect, 1.0f, x, y);
    paint.RoundRect(x, y, 0.13f, 0.08f, 0.04f, kPlatform);
    paint.RoundRect(x, y + 0.01f, 0.025f, 0.06f, 0.02f, kRocket);
    for (int i = 0; i <= 40; ++i)
    {
        const float s = float(i) / 40.0f;
        // Dots are 0.025 apart along the road: at draw 0.5, i runs from 0 to 20 and stops at 21.
        if (s > draw)
        {
            break;
        }
        RoadPoint(aspect, s, x, y);
        paint.Disc(x, y, 0.028f, kRoad);
    }
    for (int i = 0; i < 6; ++i) // the crowd: at the start, then along the road behind each other
    {
        // Each runner trails the one ahead by 0.06: at walk 0.15 the first three are at 0.15, 0.09
        // and 0.03, the others still at the start.
        const float s = std::max(0.0f, walk - i * 0.06f);
        RoadPoint(aspect, s, x, y);
        // Waiting runners stand on a flattened ring, about 60 degrees apart; once moving, they
        // follow the road's centre line.
        const float spread = s <= 0.0f ? 0.05f : 0.0f;
        paint.Disc(x + spread * std::cos(i * 1.05f), y + spread * 0.6f * std::sin(i * 1.05f), 0.016f, kRunner);
    }
    if (walk <= 0.0f) // the finger, over the road's end
    {
        RoadPoint(aspect, draw, x, y);
        paint.Disc(x + 0.012f, y - 0.052f, 0.042f, kHandShadow);
        paint.Disc(x + 0.008f, y - 0.045f, 0.038f, kHand);
        paint.RoundRect(x, y - 0.005f, 0.012f, 0.035f, 0.012f, kHand);
    }
    m_texture->MarkChanged();
}
