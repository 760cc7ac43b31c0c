/*
 * Reads pixels with clamped coordinates and loads image files into memory the texture owns; each
 * texture takes an id on construction and reports it released on destruction.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderResources.h"

#include <algorithm>
#include <cstring>
#include <stb_image.h>

namespace engine
{

Color32 PixelImage::At(int x, int y) const
{
    // Must come before the clamps, whose upper bound would be -1 for an empty picture.
    if (Empty())
    {
        return {0, 0, 0, 0};
    }
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Widened before multiplying so large pictures do not overflow int; at width 3, pixel (1, 2)
    // starts at byte 28.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Texture::Texture(PixelImage image) : m_image(std::move(image)), m_id(RenderResources::NextId()) {}
Texture::~Texture() { RenderResources::NotifyReleased(RenderResources::Kind::Texture, m_id); }

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        if (error)
        {
            const char* reason = stbi_failure_reason();
            *error = "cannot read '" + path + "': " + (reason ? reason : "unknown error");
        }
        return nullptr;
    }
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(std::move(img));
}

} // namespace engine
