// An RGBA8 picture on the CPU (rows from the top), used as a material or interface texture.
// Load it from a PNG or fill it in code; the renderer uploads it and re-uploads after
// MarkChanged(). Shared through std::shared_ptr; never touches a graphics API itself.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// Pixels of a picture, 4 bytes (RGBA) per pixel, the first row at the top.
struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) counted from the top-left (clamped to the picture).
    Color32 At(int x, int y) const;
};

enum class TextureFilter
{
    Point,
    Bilinear
};

class Texture
{
public:
    explicit Texture(PixelImage image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Reads a PNG (or JPEG) file; null with `error` set ("cannot read 'x.png': ...") on failure.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);

    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }
    const PixelImage& Pixels() const { return m_image; }
    /// Replace the pixels (call MarkChanged afterwards if editing in place).
    PixelImage& MutablePixels() { return m_image; }
    void MarkChanged() { ++m_version; }
    std::uint64_t Version() const { return m_version; }
    std::uint64_t Id() const { return m_id; }

    TextureFilter filter = TextureFilter::Bilinear;
    bool repeat = true; ///< wrap (tiling) or clamp at the edges
    bool mipmaps = true;

private:
    PixelImage m_image;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

} // namespace engine
