// A font as a glyph atlas: signed-distance glyphs of a TrueType face rasterised by FreeType
// into one single-channel picture, with metrics in em units. Glyphs are added on first use
// (the atlas grows and its Version() changes, so the renderer re-uploads it). Default() and
// Bold() load DejaVu Sans (Bold() another face when UseBoldFile picks one first); a missing font file is logged once
// and leaves a font with no glyphs.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

struct GlyphInfo
{
    float advance = 0.0f;             ///< em units
    Vector2 offset{0, 0};             ///< bottom-left of the quad from the pen, em units (y up)
    Vector2 size{0, 0};               ///< quad size, em units
    Vector2 uvMin{0, 0}, uvMax{0, 0}; ///< atlas pixel coordinates from the top-left
    bool visible = false;
};

class Font
{
public:
    /// Loads the face at `path`; check IsValid().
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// DejaVu Sans (loaded once, shared).
    static Font& Default();
    /// DejaVu Sans Bold, or the face UseBoldFile chose (loaded once, shared).
    static Font& Bold();
    /// Makes Bold() load `path` instead of DejaVu Sans Bold; false (and no change) when the file
    /// cannot be read or Bold() was already used. Call before any text is drawn.
    static bool UseBoldFile(const std::string& path);

    bool IsValid() const { return m_face != nullptr; }
    /// The glyph of `code` (U+FFFD, then '?' when the face has none), rasterised on first use.
    const GlyphInfo& Glyph(char32_t code);
    /// Distance between baselines, em units.
    float LineHeight() const { return m_lineHeight; }
    float Ascender() const { return m_ascender; }
    float Descender() const { return m_descender; }

    int AtlasWidth() const { return kAtlasSize; }
    int AtlasHeight() const { return m_atlasHeight; }
    /// One byte per pixel, rows from the top; 128 is the glyph edge, more is inside.
    const std::vector<std::uint8_t>& AtlasPixels() const { return m_atlas; }
    std::uint64_t Version() const { return m_version; }
    std::uint64_t Id() const { return m_id; }
    /// Distance range in em units that the 0..255 bytes span (for outline widths).
    float SpreadEm() const { return m_spreadEm; }

    static constexpr int kAtlasSize = 1024; ///< atlas width in pixels
    static constexpr int kPixelSize = 48;   ///< em size glyphs are rasterised at

private:
    bool Rasterise(char32_t code, GlyphInfo& out);

    void* m_library = nullptr; // FT_Library
    void* m_face = nullptr;    // FT_Face
    std::unordered_map<char32_t, GlyphInfo> m_glyphs;
    std::vector<std::uint8_t> m_atlas;
    int m_atlasHeight = 256;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    float m_lineHeight = 1.2f, m_ascender = 0.9f, m_descender = -0.25f;
    float m_spreadEm = 0.2f;
    std::uint64_t m_version = 1;
    std::uint64_t m_id;
};

} // namespace engine
