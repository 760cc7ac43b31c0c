/*
 * Runs one renderer for the whole process behind static calls that share the State returned by
 * S(). Install picks a backend, hooks RenderFrame into the engine's Render phase and gives the
 * engine a marker object whose destructor uninstalls. RenderFrame passes the statistics to the
 * backend to fill, while the capture calls return an empty picture when there is no backend.
 */
#include "engine/render/Renderer.h"

#include "detail/RenderBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

#include <utility>

namespace engine
{

namespace
{
/// Ties the renderer to the engine it was installed into: the engine destroys this with its other
/// services (before the window whose GL context the backend draws on), which uninstalls it.
struct Installation
{
    Installation() = default;
    ~Installation() { Renderer::Uninstall(); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
};

struct State
{
    std::unique_ptr<RenderBackend> backend;
    RenderBackendKind kind = RenderBackendKind::Null;
    Engine* engine = nullptr;
    int hook = 0;
    Installation* installation = nullptr; ///< owned by `engine`
    RenderStats stats;
};
State& S()
{
    static State state;
    return state;
}
} // namespace

RenderBackendKind Renderer::Install(Engine& engine, const RendererSettings& settings)
{
    // Clears any earlier backend, which the null check below relies on.
    Uninstall();
    State& s = S();
    s.kind = RenderBackendKind::Null;
    if (settings.backend == RenderBackendKind::OpenGL)
    {
        std::string why;
        s.backend = CreateGlRenderBackend(settings, why);
        if (s.backend)
        {
            s.kind = RenderBackendKind::OpenGL;
        }
        else
        {
            Log::Warning("Renderer: OpenGL is not available (" + why + "); drawing nothing");
        }
    }
    // Reached with no backend either when Null was requested or when OpenGL failed.
    if (!s.backend)
    {
        s.backend = std::make_unique<NullRenderBackend>();
    }
    s.engine = &engine;
    s.hook = engine.AddHook(FramePhase::Render, [] { Renderer::RenderFrame(); });
    s.installation = &engine.Install(std::make_unique<Installation>());
    return s.kind;
}

void Renderer::Uninstall()
{
    State& s = S();
    // The stored engine pointer is used only while that engine is still the current one; otherwise
    // it may dangle.
    const bool engineRuns = s.engine && Engine::Exists() && &Engine::Current() == s.engine;
    // Cleared before the call because destroying the marker runs Uninstall again; the nested call
    // then finds no marker, resets the state and leaves hook at 0, so the outer call doesn't
    // remove the hook twice.
    if (Installation* installation = std::exchange(s.installation, nullptr); installation && engineRuns)
    {
        s.engine->Uninstall(installation); // unless the engine is destroying it right now
    }
    if (s.hook && engineRuns)
    {
        s.engine->RemoveHook(s.hook);
    }
    s.engine = nullptr;
    s.hook = 0;
    s.backend.reset();
    s.kind = RenderBackendKind::Null;
    s.stats = {};
}

bool Renderer::IsInstalled() { return S().backend != nullptr; }
RenderBackendKind Renderer::Backend() { return S().kind; }

void Renderer::RenderFrame()
{
    if (S().backend)
    {
        S().backend->Render(S().stats);
    }
}

const RenderStats& Renderer::LastFrameStats() { return S().stats; }
PixelImage Renderer::CaptureFrame() { return S().backend ? S().backend->Capture() : PixelImage{}; }

bool Renderer::CaptureFrameToPng(const std::string& path, std::string* error)
{
    PixelImage img = CaptureFrame();
    // Checked here so the message can name the active backend instead of giving PngWriter's plain
    // empty-picture error.
    if (img.Empty())
    {
        if (error)
        {
            *error = "cannot write '" + path + "': no picture was drawn (the renderer is " + Description() + ")";
        }
        return false;
    }
    return PngWriter::Write(path, img, error);
}

PixelImage Renderer::ReadPixels(const RenderTexture& texture)
{
    return S().backend ? S().backend->ReadPixels(texture) : PixelImage{};
}
std::string Renderer::Description() { return S().backend ? S().backend->Description() : "not installed"; }

} // namespace engine
