// Private to the OpenGL backend: the backend class and the vertex, mesh, texture and picture
// records its parts share. Each part of the class lives in its own GlRenderBackend*.cpp: context
// and state, resources, pictures, the frame, streamed passes, the interface. Never seen by game code.
#pragma once

#include "detail/GlShaders.h"
#include "detail/RenderBackend.h"
#include "engine/core/Math.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/UiBatcher.h"

#include <array>
#include <cstdint>
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
class Camera;
class Font;
class Mesh;
class Texture;
} // namespace engine

namespace engine::gl
{

/// One mesh vertex as the mesh program reads it.
struct MeshVertex
{
    float pos[3];
    float normal[3];
    float uv[2];
    float color[4];
};

/// One world-text vertex: the glyph corner and its edge threshold.
struct TextVertex
{
    float pos[3];
    float uv[2];
    float color[4];
    float threshold;
};

/// One particle corner: uv in -1..1 and the sprite kind in uv[2].
struct ParticleVertex
{
    float pos[3];
    float uv[3];
    float color[4];
};

/// A mesh on the GPU and the mesh version it holds.
struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
};

/// A texture (or font atlas) on the GPU and the version it holds.
struct GpuTexture
{
    GLuint tex = 0;
    std::uint64_t version = 0;
};

/// A picture drawn into: the multisampled buffers and the resolved texture.
struct Target
{
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0; // resolved picture (or the only one without MSAA)
    int width = 0, height = 0, samples = 0;
    bool drawn = false;
};

/// Enables vertex attribute `loc`: `n` floats at `offset` in a vertex of type V.
template <class V> void FloatAttribute(GLuint loc, GLint n, std::size_t offset)
{
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offset));
}

/// True when an EGL or GLX context is current on this thread.
bool HasCurrentContext();
/// Sets a mat4 uniform.
inline void SetMatrix(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
/// Sets a vec3 uniform from a colour's red, green and blue.
inline void SetColor3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

/// The OpenGL 3.3 core backend on the current context.
class GlRenderBackend final : public RenderBackend
{
public:
    explicit GlRenderBackend(const RendererSettings& settings) : m_settings(settings) {}
    ~GlRenderBackend() override;

    bool Init(std::string& why);
    void Render(RenderStats& stats) override;
    PixelImage Capture() override { return ReadTarget(m_screen); }
    PixelImage ReadPixels(const RenderTexture& texture) override
    {
        auto it = m_textureTargets.find(texture.Id());
        return it == m_textureTargets.end() ? PixelImage{} : ReadTarget(it->second);
    }
    std::string Description() const override { return m_description; }

private:
    void FreeReleased();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    GLuint FontTexture(const Font& font);
    void EnsureTarget(Target& t, int w, int h, int samples);
    void DestroyTarget(Target& t);
    PixelImage ReadTarget(const Target& t);
    void DrawCamera(const Camera& camera, Target& target, RenderStats& stats);
    void DrawBatches(bool transparent, const Camera& camera, const Matrix4& viewProj, RenderStats& stats);
    void DrawText(const Camera& camera, const Matrix4& view, const Matrix4& viewProj, RenderStats& stats);
    void DrawParticles(const Camera& camera, const Matrix4& viewProj, RenderStats& stats);
    void DrawUi(Target& target, RenderStats& stats);
    void DrawCameraUi(const Camera& camera, Target& target, RenderStats& stats);
    void DrawUiBatch(Target& target, RenderStats& stats);
    void BindTargetForDrawing(const Target& t);
    void Resolve(const Target& t);
    void SetBlend(bool additive);

    RendererSettings m_settings;
    std::string m_description;
    std::array<GLuint, static_cast<std::size_t>(gl::Program::Count)> m_programs{};
    std::unordered_map<std::string, GLint> m_uniformCache[static_cast<std::size_t>(gl::Program::Count)];
    GLint U(gl::Program p, const char* name);

    std::unordered_map<std::uint64_t, GpuMesh> m_meshes;
    std::unordered_map<std::uint64_t, GpuTexture> m_textures;
    std::unordered_map<std::uint64_t, Target> m_textureTargets;
    Target m_screen;
    GLuint m_white = 0;
    GLuint m_emptyVao = 0;
    GLuint m_instanceVbo = 0;
    GLsizeiptr m_instanceCapacity = 0;
    GLuint m_streamVao = 0, m_streamVbo = 0; // text and particles
    GLuint m_uiVao = 0, m_uiVbo = 0;

    BatchBuilder m_builder;
    std::vector<TextVertex> m_textVerts[2];
    std::vector<ParticleVertex> m_particleVerts[2];
    UiBatch m_ui;
};

} // namespace engine::gl
