// The renderer without a GPU: the null backend draws nothing and says so, and asking for OpenGL
// with no context falls back to it with a warning instead of failing.
#include "RenderFixture.h"
#include "engine/core/Log.h"

using namespace engine;

namespace
{
class NullRenderer : public test::EngineTest
{
};
} // namespace

TEST_F(NullRenderer, DrawsNothingAndReportsWhyThereIsNoPicture)
{
    EXPECT_EQ(Renderer::Install(*m_engine), RenderBackendKind::Null);
    m_engine->Step(1.0f / 60.0f);
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 0);
    EXPECT_TRUE(Renderer::CaptureFrame().Empty());
    std::string error;
    EXPECT_FALSE(Renderer::CaptureFrameToPng(m_dir.string() + "/x.png", &error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    EXPECT_NE(error.find("null"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir.string() + "/x.png"));
}

TEST_F(NullRenderer, OpenGlWithoutAContextFallsBackToNull)
{
    LogCapture capture;
    RendererSettings settings;
    settings.backend = RenderBackendKind::OpenGL;
    EXPECT_EQ(Renderer::Install(*m_engine, settings), RenderBackendKind::Null);
    bool warned = false;
    for (const LogEntry& e : capture.Entries())
    {
        warned = warned || (e.level == LogLevel::Warning && e.text.find("no OpenGL context") != std::string::npos);
    }
    EXPECT_TRUE(warned);
    m_engine->Step(1.0f / 60.0f); // and frames still run
    Renderer::Uninstall();
    EXPECT_FALSE(Renderer::IsInstalled());
}
