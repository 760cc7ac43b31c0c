// A picture a camera can draw into instead of the screen: a size and an identity. The renderer
// backend owns the GPU side (created on first use, freed when this object goes); this object
// holds no pixels. Read it back with Renderer::ReadPixels.
#pragma once

#include <cstdint>

namespace engine
{

class RenderTexture
{
public:
    /// A target of `width` × `height` pixels (each at least 1).
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Unique for the run; the backend keys its framebuffer on it.
    std::uint64_t Id() const { return m_id; }

private:
    int m_width, m_height;
    std::uint64_t m_id;
};

} // namespace engine
