#include "engine/render/Icons.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

namespace engine::Icons
{
namespace
{
// Shapes live in a unit square (0..1, y down) and are given as signed distances (negative
// inside). A pixel's coverage is its centre's distance measured in pixels, so edges get one
// pixel of partial alpha at any size.
using V = glm::vec2;
using Sdf = std::function<float(V)>;

constexpr float kPi = 3.14159265358979f;
constexpr float kOutline = 0.035f; ///< width of the dark rim behind the white glyphs

struct Layer
{
    Color colour; ///< straight alpha
    Sdf shape;
};

float Radians(float degrees) { return degrees * kPi / 180.0f; }

float Circle(V p, V c, float r) { return glm::length(p - c) - r; }

float Segment(V p, V a, V b, float r)
{
    const V pa = p - a;
    const V ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Polyline(V p, const std::vector<V>& points, float r)
{
    float d = 1e9f;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        d = std::min(d, Segment(p, points[i - 1], points[i], r));
    }
    return d;
}

float Box(V p, V c, V half, float radius)
{
    const V q = glm::abs(p - c) - half + V(radius);
    return glm::length(glm::max(q, V(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Polygon(V p, const std::vector<V>& v)
{
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
    {
        const V e = v[j] - v[i];
        const V w = p - v[i];
        const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2))
        {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

/// `p` turned by -degrees about `c` (so a shape built along +x appears turned by +degrees).
V Rotate(V p, V c, float degrees)
{
    const float a = Radians(degrees);
    const V d = p - c;
    return c + V(std::cos(a) * d.x + std::sin(a) * d.y, -std::sin(a) * d.x + std::cos(a) * d.y);
}

/// A round-capped arc of `radius` about `c`, spanning +-halfDegrees around the direction `dirDegrees`.
float Arc(V p, V c, float radius, float halfDegrees, float thickness, float dirDegrees)
{
    const V r = Rotate(p, c, dirDegrees) - c;
    const V q(std::abs(r.y), r.x);
    const V sc(std::sin(Radians(halfDegrees)), std::cos(Radians(halfDegrees)));
    const float d = (sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
    return d - thickness;
}

std::vector<V> StarPoints(V c, float outer, float inner)
{
    std::vector<V> v;
    for (int i = 0; i < 10; ++i)
    {
        const float a = Radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return v;
}

/// A white glyph on a soft dark rim, so it reads on light and dark panels alike.
std::vector<Layer> Glyph(Sdf shape)
{
    return {{Color(0.10f, 0.14f, 0.28f, 0.7f), [shape](V p) { return shape(p) - kOutline; }}, {Color::White(), shape}};
}

std::vector<Layer> Cash()
{
    const V c(0.5f, 0.5f);
    std::vector<V> s;
    for (int i = 0; i <= 16; ++i) // upper bowl, from the right tip round the left to the middle
    {
        const float a = Radians(-35.0f - 235.0f * static_cast<float>(i) / 16.0f);
        s.emplace_back(0.5f + 0.095f * std::cos(a), 0.405f + 0.095f * std::sin(a));
    }
    for (int i = 1; i <= 16; ++i) // lower bowl, from the middle round the right to the left tip
    {
        const float a = Radians(-90.0f + 235.0f * static_cast<float>(i) / 16.0f);
        s.emplace_back(0.5f + 0.095f * std::cos(a), 0.595f + 0.095f * std::sin(a));
    }
    const Color ink(0.70f, 0.38f, 0.0f);
    return {{Color(0.86f, 0.52f, 0.04f), [c](V p) { return Circle(p, c, 0.46f); }},
            {Color(1.0f, 0.80f, 0.16f), [c](V p) { return Circle(p, c, 0.385f); }},
            {Color(1.0f, 0.95f, 0.62f, 0.85f), [c](V p) { return Arc(p, c, 0.33f, 40.0f, 0.02f, -135.0f); }},
            {ink,
             [s](V p) { return std::min(Polyline(p, s, 0.045f), Segment(p, V(0.5f, 0.22f), V(0.5f, 0.78f), 0.03f)); }}};
}

std::vector<Layer> Gem()
{
    const std::vector<V> outer{{0.30f, 0.16f}, {0.70f, 0.16f}, {0.90f, 0.38f}, {0.50f, 0.88f}, {0.10f, 0.38f}};
    const std::vector<V> crown{{0.30f, 0.16f}, {0.70f, 0.16f}, {0.90f, 0.38f}, {0.10f, 0.38f}};
    const std::vector<V> middle{{0.32f, 0.38f}, {0.68f, 0.38f}, {0.50f, 0.88f}};
    const std::vector<V> shine{{0.33f, 0.20f}, {0.46f, 0.20f}, {0.27f, 0.34f}};
    return {{Color(0.02f, 0.42f, 0.62f), [outer](V p) { return Polygon(p, outer) - 0.03f; }},
            {Color(0.12f, 0.76f, 0.95f), [outer](V p) { return Polygon(p, outer); }},
            {Color(0.55f, 0.93f, 1.0f), [crown](V p) { return Polygon(p, crown) + 0.012f; }},
            {Color(0.32f, 0.86f, 1.0f), [middle](V p) { return Polygon(p, middle) + 0.012f; }},
            {Color(1.0f, 1.0f, 1.0f, 0.85f), [shine](V p) { return Polygon(p, shine); }}};
}

std::vector<Layer> Star()
{
    const V c(0.5f, 0.54f);
    const std::vector<V> star = StarPoints(c, 0.45f, 0.20f);
    const std::vector<V> inner = StarPoints(c, 0.25f, 0.11f);
    return {{Color(0.95f, 0.52f, 0.05f), [star](V p) { return Polygon(p, star) - 0.035f; }},
            {Color(1.0f, 0.84f, 0.08f), [star](V p) { return Polygon(p, star) - 0.005f; }},
            {Color(1.0f, 0.94f, 0.45f), [inner](V p) { return Polygon(p, inner) - 0.01f; }}};
}

std::vector<Layer> PointingHand()
{
    const Sdf hand = [](V p)
    {
        float d = Segment(p, V(0.44f, 0.15f), V(0.44f, 0.52f), 0.075f);        // index finger
        d = std::min(d, Box(p, V(0.54f, 0.67f), V(0.19f, 0.19f), 0.1f));       // palm
        d = std::min(d, Segment(p, V(0.57f, 0.50f), V(0.57f, 0.58f), 0.062f)); // folded fingers
        d = std::min(d, Segment(p, V(0.68f, 0.53f), V(0.68f, 0.60f), 0.055f));
        return std::min(d, Segment(p, V(0.36f, 0.68f), V(0.23f, 0.54f), 0.058f)); // thumb
    };
    std::vector<Layer> layers = Glyph(hand);
    const Color crease(0.10f, 0.14f, 0.28f, 0.45f);
    layers.push_back({crease, [](V p) { return Segment(p, V(0.515f, 0.50f), V(0.515f, 0.60f), 0.009f); }});
    layers.push_back({crease, [](V p) { return Segment(p, V(0.63f, 0.52f), V(0.63f, 0.61f), 0.009f); }});
    return layers;
}

std::vector<Layer> Gear()
{
    return Glyph(
        [](V p)
        {
            const V c(0.5f, 0.5f);
            float d = Circle(p, c, 0.30f);
            for (int k = 0; k < 8; ++k)
            {
                const V q = Rotate(p, c, 45.0f * static_cast<float>(k));
                d = std::min(d, Box(q, V(0.83f, 0.5f), V(0.1f, 0.075f), 0.025f));
            }
            return std::max(d, -Circle(p, c, 0.12f));
        });
}

float Speaker(V p)
{
    const std::vector<V> cone{{0.30f, 0.40f}, {0.50f, 0.20f}, {0.50f, 0.80f}, {0.30f, 0.60f}};
    return std::min(Box(p, V(0.26f, 0.5f), V(0.08f, 0.1f), 0.02f), Polygon(p, cone) - 0.02f);
}

std::vector<Layer> SoundOn()
{
    return Glyph(
        [](V p)
        {
            const V c(0.5f, 0.5f);
            return std::min({Speaker(p), Arc(p, c, 0.17f, 45.0f, 0.035f, 0.0f), Arc(p, c, 0.31f, 48.0f, 0.035f, 0.0f)});
        });
}

std::vector<Layer> SoundOff()
{
    return Glyph(
        [](V p)
        {
            return std::min({Speaker(p), Segment(p, V(0.62f, 0.39f), V(0.84f, 0.61f), 0.04f),
                             Segment(p, V(0.62f, 0.61f), V(0.84f, 0.39f), 0.04f)});
        });
}

float Phone(V p)
{
    const float body = std::abs(Box(p, V(0.5f, 0.5f), V(0.16f, 0.28f), 0.06f)) - 0.028f;
    return std::min({body, Segment(p, V(0.46f, 0.30f), V(0.54f, 0.30f), 0.015f), Circle(p, V(0.5f, 0.69f), 0.03f)});
}

float Buzz(V p)
{
    const std::vector<V> left{{0.25f, 0.34f}, {0.19f, 0.42f}, {0.25f, 0.50f}, {0.19f, 0.58f}, {0.25f, 0.66f}};
    const V mirrored(1.0f - p.x, p.y);
    return std::min(Polyline(p, left, 0.028f), Polyline(mirrored, left, 0.028f));
}

std::vector<Layer> VibrationOn()
{
    return Glyph([](V p) { return std::min(Phone(p), Buzz(p)); });
}

std::vector<Layer> VibrationOff()
{
    return Glyph(
        [](V p)
        {
            const float slash = Segment(p, V(0.18f, 0.16f), V(0.82f, 0.84f), 0.035f);
            const float cut = slash - 0.045f; // a gap either side of the slash
            return std::min(std::max(std::min(Phone(p), Buzz(p)), -cut), slash);
        });
}

std::vector<Layer> Tick()
{
    return Glyph([](V p) { return Polyline(p, {{0.20f, 0.52f}, {0.41f, 0.73f}, {0.80f, 0.30f}}, 0.075f); });
}

std::vector<Layer> Lock()
{
    return Glyph(
        [](V p)
        {
            const float keyhole =
                std::min(Circle(p, V(0.5f, 0.62f), 0.05f), Segment(p, V(0.5f, 0.62f), V(0.5f, 0.74f), 0.022f));
            const float body = std::max(Box(p, V(0.5f, 0.66f), V(0.26f, 0.2f), 0.06f), -keyhole);
            const float shackle = std::min({Arc(p, V(0.5f, 0.42f), 0.16f, 90.0f, 0.045f, -90.0f),
                                            Segment(p, V(0.34f, 0.42f), V(0.34f, 0.5f), 0.045f),
                                            Segment(p, V(0.66f, 0.42f), V(0.66f, 0.5f), 0.045f)});
            return std::min(body, shackle);
        });
}

std::vector<Layer> Play()
{
    return Glyph([](V p) { return Polygon(p, {{0.34f, 0.24f}, {0.34f, 0.76f}, {0.78f, 0.5f}}) - 0.04f; });
}

std::vector<Layer> EmptyIcon() { return {}; }

struct Entry
{
    const char* name;
    std::vector<Layer> (*build)();
};

constexpr Entry kIcons[] = {{"Cash", Cash},
                            {"Gem", Gem},
                            {"Star", Star},
                            {"PointingHand", PointingHand},
                            {"Gear", Gear},
                            {"SoundOn", SoundOn},
                            {"SoundOff", SoundOff},
                            {"VibrationOn", VibrationOn},
                            {"VibrationOff", VibrationOff},
                            {"Tick", Tick},
                            {"Lock", Lock},
                            {"Play", Play},
                            {"EmptyIcon", EmptyIcon}};

const Entry* Find(std::string_view name)
{
    for (const Entry& e : kIcons)
    {
        if (name == e.name)
        {
            return &e;
        }
    }
    return nullptr;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n;
        for (const Entry& e : kIcons)
        {
            n.emplace_back(e.name);
        }
        return n;
    }();
    return names;
}

bool Has(std::string_view name) { return Find(name) != nullptr; }

namespace
{
/// Where a layer stands over a square of pixels: wholly outside, wholly inside, or its edge crosses.
enum class Reach
{
    Outside,
    Inside,
    Edge
};

constexpr int kTile = 8; ///< pixels per side of the squares a drawing classifies first

/// The icon drawn pixel by pixel. With `byTiles`, each layer is first measured once at the centre
/// of each kTile square: every shape is a distance that changes by at most one unit per unit of
/// travel (circles, boxes, segments, polygons, turned, mirrored, offset, joined by min and max), so
/// a centre farther from the edge than the square's half diagonal (and a pixel to spare) puts
/// every pixel of the square on the same side, with the coverage the pixel itself would give
/// (0 or 1). The picture is the same either way.
engine::PixelImage Draw(const Entry& entry, int sizePixels, bool byTiles)
{
    const std::vector<Layer> layers = entry.build();
    const float size = static_cast<float>(sizePixels);
    engine::PixelImage image;
    image.width = sizePixels;
    image.height = sizePixels;
    image.rgba.assign(static_cast<std::size_t>(sizePixels) * static_cast<std::size_t>(sizePixels) * 4u, 0);
    const float reachPixels = 0.5f + static_cast<float>(kTile) * 0.5f * std::sqrt(2.0f) + 1.0f;
    std::vector<Reach> reach(layers.size(), Reach::Edge);
    for (int tileY = 0; tileY < sizePixels; tileY += kTile)
    {
        for (int tileX = 0; tileX < sizePixels; tileX += kTile)
        {
            const int endY = std::min(tileY + kTile, sizePixels);
            const int endX = std::min(tileX + kTile, sizePixels);
            if (byTiles)
            {
                const V centre((static_cast<float>(tileX + endX) * 0.5f) / size,
                               (static_cast<float>(tileY + endY) * 0.5f) / size);
                for (std::size_t i = 0; i < layers.size(); ++i)
                {
                    const float d = layers[i].shape(centre) * size;
                    reach[i] = d >= reachPixels ? Reach::Outside : d <= -reachPixels ? Reach::Inside : Reach::Edge;
                }
            }
            for (int y = tileY; y < endY; ++y)
            {
                for (int x = tileX; x < endX; ++x)
                {
                    const V p((static_cast<float>(x) + 0.5f) / size, (static_cast<float>(y) + 0.5f) / size);
                    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f; // premultiplied
                    for (std::size_t i = 0; i < layers.size(); ++i)
                    {
                        const Layer& layer = layers[i];
                        if (reach[i] == Reach::Outside)
                        {
                            continue;
                        }
                        const float cover =
                            reach[i] == Reach::Inside ? 1.0f : std::clamp(0.5f - layer.shape(p) * size, 0.0f, 1.0f);
                        const float coverage = cover * layer.colour.a;
                        if (coverage <= 0.0f)
                        {
                            continue;
                        }
                        r = layer.colour.r * coverage + r * (1.0f - coverage);
                        g = layer.colour.g * coverage + g * (1.0f - coverage);
                        b = layer.colour.b * coverage + b * (1.0f - coverage);
                        a = coverage + a * (1.0f - coverage);
                    }
                    std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sizePixels) +
                                                    static_cast<std::size_t>(x)) *
                                                   4u];
                    const std::uint8_t alpha = ToByte(a);
                    if (alpha > 0)
                    {
                        px[0] = ToByte(r / a);
                        px[1] = ToByte(g / a);
                        px[2] = ToByte(b / a);
                        px[3] = alpha;
                    }
                }
            }
        }
    }
    return image;
}

/// The checks Rasterize makes before drawing; null (after a warning) when there is nothing to draw.
const Entry* Drawable(std::string_view name, int sizePixels)
{
    const Entry* entry = Find(name);
    if (!entry)
    {
        Log::Warning("Icons: no icon named '" + std::string(name) + "'");
        return nullptr;
    }
    if (sizePixels < 1)
    {
        Log::Warning("Icons: icon '" + std::string(name) + "' asked for at " + std::to_string(sizePixels) + " pixels");
        return nullptr;
    }
    return entry;
}
} // namespace

engine::PixelImage Rasterize(std::string_view name, int sizePixels)
{
    const Entry* entry = Drawable(name, sizePixels);
    if (!entry)
    {
        return {};
    }
    // The screens ask for the same few icons at the same sizes many times over (every boot builds
    // every screen): each is drawn once per process and copied after.
    static std::mutex drawnLock;
    static std::map<std::pair<std::string, int>, engine::PixelImage, std::less<>> drawn;
    const std::lock_guard<std::mutex> lock(drawnLock);
    auto [at, isNew] = drawn.try_emplace({std::string(name), sizePixels});
    if (isNew)
    {
        at->second = Draw(*entry, sizePixels, true);
    }
    return at->second;
}

engine::PixelImage detail::RasterizeEveryPixel(std::string_view name, int sizePixels)
{
    const Entry* entry = Drawable(name, sizePixels);
    return entry ? Draw(*entry, sizePixels, false) : engine::PixelImage{};
}

} // namespace engine::Icons
