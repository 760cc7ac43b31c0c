/*
 * Turns characters into signed-distance glyphs packed in one growing byte atlas, with metrics
 * divided by the pixel size so that callers work in em units. A lookup goes to the glyph cache
 * first; a miss renders through FreeType, copies the bitmap at the pen position and raises the
 * version. Characters that cannot be drawn get a cached copy of a substitute glyph. The bold path
 * can be changed only until the bold font is first requested, through state shared by the static
 * functions.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/render/RenderResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine
{

namespace
{
constexpr int kSpreadPixels = 6;
constexpr int kPadding = 1;
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
} // namespace

Font::Font(const std::string& path) : m_id(RenderResources::NextId())
{
    // Allocated before FreeType starts, so a font that fails to load still has a blank atlas
    // matching its reported size and keeps the header's default metrics.
    m_atlas.assign(static_cast<std::size_t>(kAtlasSize) * m_atlasHeight, 0);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        Log::Error("Font: FreeType could not start");
        return;
    }
    m_library = lib;
    // Both distance renderers get the same spread, because m_spreadEm is derived from it: 2 * 6 /
    // 48 = 0.25 em across the byte range.
    FT_UInt spread = kSpreadPixels;
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Property_Set(lib, "bsdf", "spread", &spread);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0)
    {
        Log::Error("Font: cannot load '" + path + "'; text will not be drawn");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    m_face = face;
    float em = static_cast<float>(face->units_per_EM);
    m_ascender = face->ascender / em;
    m_descender = face->descender / em;
    m_lineHeight = face->height / em;
    m_spreadEm = 2.0f * kSpreadPixels / kPixelSize;
}

Font::~Font()
{
    // The face belongs to the library, so it must be released first.
    if (m_face)
    {
        FT_Done_Face(static_cast<FT_Face>(m_face));
    }
    if (m_library)
    {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

Font& Font::Default()
{
    static Font font(std::string(kFontFolder) + "DejaVuSans.ttf");
    return font;
}

namespace
{
std::string& BoldPath()
{
    static std::string path = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
    return path;
}
bool& BoldLoaded()
{
    static bool loaded = false;
    return loaded;
}
} // namespace

Font& Font::Bold()
{
    // Set before the font is built, so even a failed load fixes the choice of bold file.
    BoldLoaded() = true;
    static Font font(BoldPath());
    return font;
}

bool Font::UseBoldFile(const std::string& path)
{
    if (path == BoldPath())
    {
        return true;
    }
    if (BoldLoaded())
    {
        Log::Warning("Font: the bold face is already in use; '" + path + "' is not taken");
        return false;
    }
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(f);
        BoldPath() = path;
        return true;
    }
    Log::Warning("Font: cannot read '" + path + "'; bold text stays in DejaVu Sans Bold");
    return false;
}

const GlyphInfo& Font::Glyph(char32_t code)
{
    if (auto it = m_glyphs.find(code); it != m_glyphs.end())
    {
        return it->second;
    }
    GlyphInfo info;
    if (!m_face || !Rasterise(code, info))
    {
        // The two substitutes skip this branch, which ends the recursion. The reference stays
        // valid while the map inserts, since unordered_map never moves its elements.
        if (code != 0xFFFD && code != U'?')
        {
            const GlyphInfo& fallback =
                Glyph(m_face && FT_Get_Char_Index(static_cast<FT_Face>(m_face), 0xFFFD) ? 0xFFFD : U'?');
            return m_glyphs[code] = fallback;
        }
    }
    return m_glyphs[code] = info;
}

bool Font::Rasterise(char32_t code, GlyphInfo& out)
{
    auto face = static_cast<FT_Face>(m_face);
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && code != U' ')
    {
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
    {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    // FreeType advances are in 1/64 pixel: 1536 is 24 pixels, or 0.5 em at size 48.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f / kPixelSize;
    if (slot->outline.n_points == 0)
    {
        out.visible = false;
        return true;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    {
        return false;
    }
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0)
    {
        out.visible = false;
        return true;
    }
    // Glyphs fill rows left to right: at pen 1000 a 30-pixel glyph needs 1031 > 1024, so it starts
    // a new row below the tallest glyph.
    if (m_penX + w + kPadding > kAtlasSize)
    {
        m_penX = kPadding;
        m_penY += m_rowHeight + kPadding;
        m_rowHeight = 0;
    }
    while (m_penY + h + kPadding > m_atlasHeight)
    {
        if (m_atlasHeight >= kAtlasSize * 4)
        {
            Log::Warning("Font: glyph atlas is full");
            return false;
        }
        // Only the height grows, so existing pixels and their pixel-based UVs stay correct.
        m_atlasHeight *= 2;
        m_atlas.resize(static_cast<std::size_t>(kAtlasSize) * m_atlasHeight, 0);
    }
    for (int y = 0; y < h; ++y)
    {
        // Rows are stepped by pitch, which may differ from the width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::memcpy(&m_atlas[static_cast<std::size_t>(m_penY + y) * kAtlasSize + m_penX], src,
                    static_cast<std::size_t>(w));
    }
    // The bitmap of an SDF glyph is larger than its outline by the spread on each side;
    // bitmap_left/top already include that.
    out.visible = true;
    out.size = {static_cast<float>(w) / kPixelSize, static_cast<float>(h) / kPixelSize};
    out.offset = {static_cast<float>(slot->bitmap_left) / kPixelSize,
                  static_cast<float>(slot->bitmap_top - h) / kPixelSize};
    out.uvMin = {static_cast<float>(m_penX), static_cast<float>(m_penY)};
    out.uvMax = {static_cast<float>(m_penX + w), static_cast<float>(m_penY + h)};
    m_penX += w + kPadding;
    m_rowHeight = std::max(m_rowHeight, h);
    // Blank glyphs return earlier, so they cause no re-upload.
    ++m_version;
    return true;
}

} // namespace engine
