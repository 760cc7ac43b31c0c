// The OpenGL backend's interface pass: the screen's canvases and each camera's own, batched by
// UiBatcher and drawn over the picture without depth, one call per texture or font range.
#include "detail/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine::gl
{

// m_ui is one batch shared with DrawCameraUi, so it has to be cleared, filled and drawn before the
// other method uses it.
void GlRenderBackend::DrawUi(Target& target, RenderStats& stats)
{
    m_ui.Clear();
    UiBatcher::Build(m_ui);
    DrawUiBatch(target, stats);
}

// Passes the target's size in pixels, so the camera's canvases are laid out for this picture.
void GlRenderBackend::DrawCameraUi(const Camera& camera, Target& target, RenderStats& stats)
{
    m_ui.Clear();
    UiBatcher::BuildForCamera(camera, {static_cast<float>(target.width), static_cast<float>(target.height)}, m_ui);
    DrawUiBatch(target, stats);
}

void GlRenderBackend::DrawUiBatch(Target& target, RenderStats& stats)
{
    stats.uiElements += m_ui.elements;
    if (m_ui.vertices.empty())
    {
        return;
    }
    BindTargetForDrawing(target);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetBlend(false);
    glUseProgram(m_programs[static_cast<std::size_t>(gl::Program::Ui)]);
    glUniform1i(U(gl::Program::Ui, "uTex"), 0);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ui.vertices.size() * sizeof(UiVertex)),
                 m_ui.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Ranges are drawn in batch order. With depth off, that order alone decides what covers what.
    for (const UiDrawRange& r : m_ui.ranges)
    {
        if (r.count == 0)
        {
            continue;
        }
        // Each range carries its own canvas size, which the vertex shader divides by: x = 960 on a
        // canvas 1920 wide lands at the centre.
        glUniform2f(U(gl::Program::Ui, "uCanvasSize"), r.canvasSize.x, r.canvasSize.y);
        // A font takes precedence over a texture. With neither, TextureFor gets null and returns
        // m_white.
        glBindTexture(GL_TEXTURE_2D, r.font ? FontTexture(*r.font) : TextureFor(r.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        stats.drawCalls++;
    }
    glBindVertexArray(0);
    // Depth writes and testing are turned back on for later passes; a depth clear would also be
    // ignored while the mask is off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

} // namespace engine::gl
