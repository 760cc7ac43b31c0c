// Turns the interface hierarchy under every Canvas into triangles for one draw pass: plain,
// textured, rounded, nine-sliced and filled images, and text with outlines, each tinted by the
// CanvasGroup alpha above it. Output is in canvas units with draw ranges per texture. Pure CPU
// work (the backend uploads and draws it), so it is testable without a GPU.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextLayoutCache.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Camera;
class Texture;
class Font;

namespace ui
{
class Canvas;
}

/// One interface vertex. mode (params.x): 0 colour/texture, 1 glyph fill, 2 glyph outline, 3 glyph glow.
struct UiVertex
{
    Vector2 position; ///< canvas units of the canvas being drawn
    Vector2 uv;       ///< 0..1 for images; atlas pixels for glyphs
    Color color;
    Vector2 local;  ///< position from the rectangle's centre (rounded-corner distance)
    Vector4 params; ///< mode, half width, half height, corner radius (or glyph threshold in y)
};

/// A run of triangles drawn with one texture.
struct UiDrawRange
{
    const Texture* texture = nullptr; ///< null: no texture (or a font atlas)
    const Font* font = nullptr;       ///< set for text
    std::uint32_t first = 0;          ///< first vertex
    std::uint32_t count = 0;          ///< vertices (triangles × 3)
    Vector2 canvasSize{1080, 1920};   ///< to map canvas units to the screen
};

/// The output of one interface pass. A pass that keeps its batch from frame to frame and calls
/// Clear() between frames reuses every buffer and the label layouts, so a screen that does not
/// change allocates nothing.
struct UiBatch
{
    std::vector<UiVertex> vertices; ///< triangle list
    std::vector<UiDrawRange> ranges;
    std::vector<std::shared_ptr<Texture>> textures; ///< kept alive until drawn
    int elements = 0;                               ///< images and texts emitted
    TextLayoutCache textLayouts;                    ///< label layouts kept between frames
    std::vector<ui::Canvas*> canvases;              ///< scratch: the canvases of this pass

    /// Empties the output, keeping capacity and the label layouts.
    void Clear()
    {
        vertices.clear();
        ranges.clear();
        textures.clear();
        elements = 0;
    }
};

namespace UiBatcher
{
/// Builds the triangles of every enabled overlay canvas (drawn over the screen), in sorting
/// order (appends), and ends the frame of the batch's label layouts.
void Build(UiBatch& out);
/// Builds the triangles of the canvases bound to `camera`, laid out for its picture of
/// `pixels` (appends). The renderer draws them into that picture after the camera's scene.
void BuildForCamera(const Camera& camera, Vector2 pixels, UiBatch& out);
/// Builds the triangles of one canvas laid out for the screen (appends).
void BuildCanvas(const ui::Canvas& canvas, UiBatch& out);
} // namespace UiBatcher

} // namespace engine
