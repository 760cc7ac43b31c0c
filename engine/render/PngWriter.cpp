/*
 * Encodes RGBA pictures to PNG bytes in memory, then writes them to disk through a temporary file.
 * Write calls Encode first, so nothing touches the disk until the encoding has succeeded.
 */
#include "engine/render/PngWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stb_image_write.h>
#include <system_error>

namespace engine::PngWriter
{

namespace
{
// stb may call this several times for one picture, so the bytes are appended.
void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<std::uint8_t> Encode(const PixelImage& image)
{
    std::vector<std::uint8_t> out;
    // A buffer shorter than four bytes per pixel is refused, since stb would read past its end: 2
    // by 3 pixels need 24 bytes.
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    {
        return out;
    }
    if (!stbi_write_png_to_func(&Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    {
        out.clear();
    }
    return out;
}

bool Write(const std::string& path, const PixelImage& image, std::string* error)
{
    auto fail = [&](const std::string& why)
    {
        if (error)
        {
            *error = "cannot write '" + path + "': " + why;
        }
        return false;
    };
    if (image.Empty())
    {
        return fail("the picture is empty");
    }
    std::vector<std::uint8_t> bytes = Encode(image);
    if (bytes.empty())
    {
        return fail("PNG encoding failed");
    }
    std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f)
        {
            return fail("cannot open the file for writing");
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors while the temporary file can still be
        // discarded.
        if (!f.flush())
        {
            f.close();
            std::remove(temp.c_str());
            return fail("write error");
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now; Windows can refuse to rename an open file.
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::remove(temp.c_str());
        return fail(ec.message());
    }
    return true;
}

} // namespace engine::PngWriter
