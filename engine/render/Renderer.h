// The renderer: draws every camera's view of the scene (opaque and transparent meshes, instanced
// by mesh and material; world text; particles) and then the interface, once per frame in the
// Engine's Render phase. Install() picks the backend: OpenGL 3.3 core on the GL context that is
// current (made by engine/platform's Window), or the null backend that draws nothing. Game code
// never asks which one runs; screenshots from the null backend are simply empty.
#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine
{

class Engine;
class RenderTexture;
class RenderBackend;

enum class RenderBackendKind
{
    Null,
    OpenGL
};

struct RendererSettings
{
    RenderBackendKind backend = RenderBackendKind::Null;
    int msaaSamples = 4;         ///< anti-aliasing of the picture (0 or 1: none)
    bool presentToWindow = true; ///< copy each frame to the window's framebuffer
};

/// What the last frame drew.
struct RenderStats
{
    int drawCalls = 0;
    int batches = 0;       ///< instanced mesh batches
    int meshInstances = 0; ///< mesh renderers drawn
    int triangles = 0;
    int textGlyphs = 0;
    int particles = 0;
    int uiElements = 0;
    int cameras = 0;
};

class Renderer
{
public:
    /// Adds the Render phase step to `engine` with the chosen backend. If OpenGL cannot start
    /// (no current context, or one older than 3.3) it logs why and uses the null backend.
    /// Returns the backend in use. Replaces an earlier installation. The engine uninstalls it when
    /// it is destroyed (install the window into the engine first, so its GL context outlives it).
    static RenderBackendKind Install(Engine& engine, const RendererSettings& settings = {});
    /// Removes the Render phase step and frees the backend now (before the GL context goes).
    static void Uninstall();
    static bool IsInstalled();
    static RenderBackendKind Backend();

    /// Draws a frame now (the Render phase does this every frame).
    static void RenderFrame();
    /// Statistics of the last frame drawn.
    static const RenderStats& LastFrameStats();
    /// The last frame's picture (rows from the top); empty with the null backend.
    static PixelImage CaptureFrame();
    /// Writes the last frame as a PNG; false with `error` set when there is no picture or the
    /// file cannot be written.
    static bool CaptureFrameToPng(const std::string& path, std::string* error = nullptr);
    /// The picture of a render texture a camera drew into (empty if none drew yet).
    static PixelImage ReadPixels(const RenderTexture& texture);
    /// "OpenGL 4.5 (Core Profile) Mesa ..." or "null".
    static std::string Description();
};

} // namespace engine
