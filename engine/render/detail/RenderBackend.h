// Private interface between Renderer and its backends (null, OpenGL). Not for game code.
#pragma once

#include "engine/render/Renderer.h"

#include <string>

namespace engine
{

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame of every camera and the interface.
    virtual void Render(RenderStats& stats) = 0;
    virtual PixelImage Capture() = 0;
    virtual PixelImage ReadPixels(const RenderTexture& texture) = 0;
    virtual std::string Description() const = 0;
};

/// Draws nothing, keeps nothing.
class NullRenderBackend final : public RenderBackend
{
public:
    void Render(RenderStats& stats) override { stats = {}; }
    PixelImage Capture() override { return {}; }
    PixelImage ReadPixels(const RenderTexture&) override { return {}; }
    std::string Description() const override { return "null"; }
};

/// The OpenGL 3.3 core backend on the current context; null when it cannot start (`why` says why).
std::unique_ptr<RenderBackend> CreateGlRenderBackend(const RendererSettings& settings, std::string& why);

} // namespace engine
