// Writes pictures (PixelImage, RGBA rows from the top) as PNG files or bytes through stb_image_write.
// The file is written to a temporary name and renamed, so a failed write never leaves half a PNG.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::PngWriter
{

/// PNG bytes of `image` (empty for an empty image).
std::vector<std::uint8_t> Encode(const PixelImage& image);
/// Writes `image` to `path`; false with `error` naming the file and the fault.
bool Write(const std::string& path, const PixelImage& image, std::string* error = nullptr);

} // namespace engine::PngWriter
