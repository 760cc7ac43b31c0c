// Test fixtures of the render tests: the engine fixture, a temporary folder, and for GPU tests
// an offscreen window (SDL's offscreen driver over EGL) with the OpenGL renderer installed.
// GPU tests skip, with the reason, when no GL context can be made.
#pragma once

#include "MesaLeakGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::test
{

/// A fresh folder under the system temp directory, removed afterwards.
struct TempFolder
{
    std::string path;
    TempFolder()
    {
        std::string name = "swarmline-render-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter());
        path = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static int& Counter()
    {
        static int n = 0;
        return n;
    }
};

/// An engine for maths and CPU-side tests (no window, null renderer): the engine tests' fixture.
using EngineTest = testing_support::EngineTest;

/// An engine drawing into an offscreen window of `Width() × Height()` pixels with OpenGL.
class GpuTest : public EngineTest
{
protected:
    virtual int Width() const { return 270; }
    virtual int Height() const { return 480; }
    void SetUp() override
    {
        EngineTest::SetUp();
        WindowSettings ws;
        ws.offscreen = true;
        ws.width = Width();
        ws.height = Height();
        m_window = std::make_unique<Window>(ws);
        if (!m_window->IsOpen())
        {
            GTEST_SKIP() << "no OpenGL context: " << m_window->Error();
        }
        KeepGlDriversLoaded();
        RendererSettings rs;
        rs.backend = RenderBackendKind::OpenGL;
        if (Renderer::Install(*m_engine, rs) != RenderBackendKind::OpenGL)
        {
            GTEST_SKIP() << "the OpenGL renderer could not start on this machine";
        }
    }
    void TearDown() override
    {
        EngineTest::TearDown(); // the engine (its components, the renderer) goes while the context exists
        m_window.reset();
    }
    /// Steps one frame and returns its picture.
    PixelImage Frame()
    {
        m_engine->Step(1.0f / 60.0f);
        return Renderer::CaptureFrame();
    }
    std::unique_ptr<Window> m_window;
};

} // namespace engine::test
