// The OpenGL 3.3 core backend: uploads meshes and textures on first use, draws each camera into
// a multisampled picture (sky, opaque batches, transparent batches, world text, particles),
// then the interface, resolves the picture and copies it to the window. Mesh renderers that
// share a mesh and a material signature are drawn as one instanced call.
#include "detail/GlShaders.h"
#include "detail/RenderBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <unordered_map>

namespace engine
{

namespace
{

struct MeshVertex
{
    float pos[3];
    float normal[3];
    float uv[2];
    float color[4];
};

struct TextVertex
{
    float pos[3];
    float uv[2];
    float color[4];
    float threshold;
};

struct ParticleVertex
{
    float pos[3];
    float uv[3];
    float color[4];
};

struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
};

struct GpuTexture
{
    GLuint tex = 0;
    std::uint64_t version = 0;
};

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

bool HasCurrentContext()
{
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT)
    {
        return true;
    }
    // A GLX context (SDL on X11): ask libGLX/libGL without pulling in X11 headers.
    for (const char* lib : {"libGLX.so.0", "libGL.so.1"})
    {
        if (void* handle = dlopen(lib, RTLD_LAZY | RTLD_NOLOAD))
        {
            using GetCurrent = void* (*)();
            auto fn = reinterpret_cast<GetCurrent>(dlsym(handle, "glXGetCurrentContext"));
            bool current = fn && fn() != nullptr;
            dlclose(handle);
            if (current)
            {
                return true;
            }
        }
    }
    return false;
}

void SetMatrix(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
void SetColor3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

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

GLint GlRenderBackend::U(gl::Program p, const char* name)
{
    auto& cache = m_uniformCache[static_cast<std::size_t>(p)];
    auto it = cache.find(name);
    if (it != cache.end())
    {
        return it->second;
    }
    GLint loc = glGetUniformLocation(m_programs[static_cast<std::size_t>(p)], name);
    cache.emplace(name, loc);
    return loc;
}

bool GlRenderBackend::Init(std::string& why)
{
    if (!HasCurrentContext())
    {
        why = "no OpenGL context is current";
        return false;
    }
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
    {
        why = "OpenGL 3.3 core is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_description = std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
    for (std::size_t i = 0; i < m_programs.size(); ++i)
    {
        std::string error;
        m_programs[i] = gl::BuildProgram(static_cast<gl::Program>(i), error);
        if (!m_programs[i])
        {
            why = error;
            return false;
        }
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceVbo);

    glGenVertexArrays(1, &m_streamVao);
    glGenBuffers(1, &m_streamVbo);
    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    FloatAttribute<UiVertex>(0, 2, offsetof(UiVertex, position));
    FloatAttribute<UiVertex>(1, 2, offsetof(UiVertex, uv));
    FloatAttribute<UiVertex>(2, 4, offsetof(UiVertex, color));
    FloatAttribute<UiVertex>(3, 2, offsetof(UiVertex, local));
    FloatAttribute<UiVertex>(4, 4, offsetof(UiVertex, params));
    glBindVertexArray(0);
    return true;
}

GlRenderBackend::~GlRenderBackend()
{
    RenderResources::StopTracking();
    if (!HasCurrentContext())
    {
        return; // the context went first; its objects went with it
    }
    for (auto& [id, m] : m_meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures)
    {
        glDeleteTextures(1, &t.tex);
    }
    for (auto& [id, t] : m_textureTargets)
    {
        DestroyTarget(t);
    }
    DestroyTarget(m_screen);
    for (GLuint p : m_programs)
    {
        if (p)
        {
            glDeleteProgram(p);
        }
    }
    glDeleteTextures(1, &m_white);
    GLuint vaos[3] = {m_emptyVao, m_streamVao, m_uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[3] = {m_instanceVbo, m_streamVbo, m_uiVbo};
    glDeleteBuffers(3, bufs);
}

void GlRenderBackend::FreeReleased()
{
    for (const RenderResources::Released& r : RenderResources::TakeReleased())
    {
        if (r.kind == RenderResources::Kind::Mesh)
        {
            if (auto it = m_meshes.find(r.id); it != m_meshes.end())
            {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                m_meshes.erase(it);
            }
        }
        else if (r.kind == RenderResources::Kind::Texture)
        {
            if (auto it = m_textures.find(r.id); it != m_textures.end())
            {
                glDeleteTextures(1, &it->second.tex);
                m_textures.erase(it);
            }
        }
        else if (auto it = m_textureTargets.find(r.id); it != m_textureTargets.end())
        {
            DestroyTarget(it->second);
            m_textureTargets.erase(it);
        }
    }
}

GpuMesh* GlRenderBackend::Upload(const Mesh& mesh)
{
    GpuMesh& g = m_meshes[mesh.Id()];
    if (g.version == mesh.Version())
    {
        return g.indexCount > 0 ? &g : nullptr;
    }
    g.version = mesh.Version();
    g.indexCount = 0;
    if (std::string problem = mesh.Validate(); !problem.empty())
    {
        Log::Warning("Renderer: mesh '" + mesh.name + "' is not drawn: " + problem);
        return nullptr;
    }
    if (!g.vao)
    {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<MeshVertex> verts(mesh.positions.size());
    bool haveNormals = mesh.normals.size() == mesh.positions.size();
    for (std::size_t i = 0; i < verts.size(); ++i)
    {
        MeshVertex& v = verts[i];
        std::memcpy(v.pos, &mesh.positions[i], sizeof v.pos);
        Vector3 n = haveNormals ? mesh.normals[i] : Vec3::Up;
        std::memcpy(v.normal, &n, sizeof v.normal);
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    FloatAttribute<MeshVertex>(0, 3, offsetof(MeshVertex, pos));
    FloatAttribute<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    FloatAttribute<MeshVertex>(2, 2, offsetof(MeshVertex, uv));
    FloatAttribute<MeshVertex>(3, 4, offsetof(MeshVertex, color));
    // Per-instance attributes read the shared instance buffer; offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (GLuint k = 0; k < 5; ++k)
    {
        glEnableVertexAttribArray(4 + k);
        glVertexAttribDivisor(4 + k, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return g.indexCount > 0 ? &g : nullptr;
}

GLuint GlRenderBackend::TextureFor(const Texture* texture)
{
    if (!texture || texture->Pixels().Empty())
    {
        return m_white;
    }
    GpuTexture& g = m_textures[texture->Id()];
    if (g.version != texture->Version())
    {
        if (!g.tex)
        {
            glGenTextures(1, &g.tex);
        }
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().rgba.data());
        bool linear = texture->filter == TextureFilter::Bilinear;
        if (texture->mipmaps)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                         : (linear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = texture->Version();
    }
    return g.tex;
}

GLuint GlRenderBackend::FontTexture(const Font& font)
{
    GpuTexture& g = m_textures[font.Id()];
    if (g.version != font.Version())
    {
        if (!g.tex)
        {
            glGenTextures(1, &g.tex);
        }
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.AtlasPixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = font.Version();
    }
    return g.tex;
}

void GlRenderBackend::DestroyTarget(Target& t)
{
    if (t.msFbo)
        glDeleteFramebuffers(1, &t.msFbo);
    if (t.msColor)
        glDeleteRenderbuffers(1, &t.msColor);
    if (t.msDepth)
        glDeleteRenderbuffers(1, &t.msDepth);
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.color)
        glDeleteTextures(1, &t.color);
    if (t.depth)
        glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void GlRenderBackend::EnsureTarget(Target& t, int w, int h, int samples)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (t.fbo && t.width == w && t.height == h && t.samples == samples)
    {
        return;
    }
    DestroyTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (samples > 1)
    {
        glGenRenderbuffers(1, &t.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &t.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            Log::Warning("Renderer: multisampled picture unavailable; drawing without anti-aliasing");
            glDeleteFramebuffers(1, &t.msFbo);
            glDeleteRenderbuffers(1, &t.msColor);
            glDeleteRenderbuffers(1, &t.msDepth);
            t.msFbo = t.msColor = t.msDepth = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::BindTargetForDrawing(const Target& t)
{
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo ? t.msFbo : t.fbo);
    glViewport(0, 0, t.width, t.height);
}

void GlRenderBackend::Resolve(const Target& t)
{
    if (!t.msFbo)
    {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelImage GlRenderBackend::ReadTarget(const Target& t)
{
    PixelImage img;
    if (!t.fbo || !t.drawn)
    {
        return img;
    }
    img.width = t.width;
    img.height = t.height;
    img.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures are stored from the top.
    std::size_t row = static_cast<std::size_t>(t.width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < t.height / 2; ++y)
    {
        std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &img.rgba[static_cast<std::size_t>(t.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

void GlRenderBackend::SetBlend(bool additive)
{
    glEnable(GL_BLEND);
    if (additive)
    {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    else
    {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void GlRenderBackend::Render(RenderStats& stats)
{
    stats = {};
    FreeReleased();
    int sw = std::max(Screen::Width(), 1), sh = std::max(Screen::Height(), 1);
    EnsureTarget(m_screen, sw, sh, m_settings.msaaSamples);

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllCameras())
    {
        if (c->IsActiveAndEnabled())
        {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b)
                     {
                         // Cameras drawing into textures first, then the screen's, each by depth.
                         if (static_cast<bool>(a->targetTexture) != static_cast<bool>(b->targetTexture))
                         {
                             return static_cast<bool>(a->targetTexture);
                         }
                         return a->depth < b->depth;
                     });

    bool screenCleared = false;
    for (Camera* cam : cameras)
    {
        Target* target = &m_screen;
        if (cam->targetTexture)
        {
            target = &m_textureTargets[cam->targetTexture->Id()];
            EnsureTarget(*target, cam->targetTexture->Width(), cam->targetTexture->Height(), m_settings.msaaSamples);
        }
        else
        {
            screenCleared = true;
        }
        DrawCamera(*cam, *target, stats);
        DrawCameraUi(*cam, *target, stats);
        if (target != &m_screen)
        {
            Resolve(*target);
            target->drawn = true;
        }
        stats.cameras++;
    }
    if (!screenCleared)
    {
        // No camera draws the screen: show the sky colour rather than stale pixels.
        BindTargetForDrawing(m_screen);
        const Color& c = RenderSettings::Get().skyHorizon;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawUi(m_screen, stats);
    Resolve(m_screen);
    m_screen.drawn = true;

    if (m_settings.presentToWindow)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderBackend::DrawCamera(const Camera& camera, Target& target, RenderStats& stats)
{
    BindTargetForDrawing(target);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const RenderSettingsData& rs = RenderSettings::Get();
    switch (camera.clearFlags)
    {
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                     camera.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Skybox:
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(m_programs[static_cast<std::size_t>(gl::Program::Sky)]);
        SetColor3(U(gl::Program::Sky, "uTop"), rs.skyTop);
        SetColor3(U(gl::Program::Sky, "uHorizon"), rs.skyHorizon);
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
        break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }

    Matrix4 view = camera.WorldToCameraMatrix();
    Matrix4 viewProj = camera.ProjectionMatrix() * view;
    m_builder.Build(camera);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(false, camera, viewProj, stats);

    SetBlend(false);
    glDepthMask(GL_FALSE);
    DrawBatches(true, camera, viewProj, stats);
    DrawText(camera, view, viewProj, stats);
    DrawParticles(camera, viewProj, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawBatches(bool transparent, const Camera& camera, const Matrix4& viewProj, RenderStats& stats)
{
    const std::vector<std::size_t>& order = m_builder.Order(transparent);
    if (order.empty())
    {
        return;
    }
    const std::vector<MeshBatch>& batches = m_builder.Batches();
    // One upload of every instance of this pass.
    std::size_t total = 0;
    for (std::size_t i : order)
        total += batches[i].instances.size();
    auto bytes = static_cast<GLsizeiptr>(total * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    if (bytes > m_instanceCapacity)
    {
        m_instanceCapacity = std::max<GLsizeiptr>(bytes, m_instanceCapacity * 2);
    }
    glBufferData(GL_ARRAY_BUFFER, m_instanceCapacity, nullptr, GL_STREAM_DRAW);
    {
        GLintptr offset = 0;
        for (std::size_t i : order)
        {
            const auto& inst = batches[i].instances;
            auto size = static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData));
            glBufferSubData(GL_ARRAY_BUFFER, offset, size, inst.data());
            offset += size;
        }
    }

    const RenderSettingsData& rs = RenderSettings::Get();
    Light* light = Light::Main();
    Vector3 lightDir = light ? light->GetTransform().Forward() : SafeNormalize(Vector3(0.35f, -0.85f, 0.4f));
    Color lightColor = light ? Color(light->color.r * light->intensity, light->color.g * light->intensity,
                                     light->color.b * light->intensity)
                             : Color(1, 0.97f, 0.92f);
    GLuint prog = m_programs[static_cast<std::size_t>(gl::Program::Mesh)];
    glUseProgram(prog);
    using P = gl::Program;
    SetMatrix(U(P::Mesh, "uViewProj"), viewProj);
    glUniform1f(U(P::Mesh, "uTime"), static_cast<float>(Time::GameTime()));
    glUniform3f(U(P::Mesh, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    SetColor3(U(P::Mesh, "uLightColor"), lightColor);
    SetColor3(U(P::Mesh, "uAmbientSky"), rs.ambientSky);
    SetColor3(U(P::Mesh, "uAmbientGround"), rs.ambientGround);
    Vector3 cp = camera.GetTransform().GetPosition();
    glUniform3f(U(P::Mesh, "uCameraPos"), cp.x, cp.y, cp.z);
    glUniform4f(U(P::Mesh, "uFog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f, 0.0f);
    SetColor3(U(P::Mesh, "uFogColor"), rs.fogColor);
    glUniform1i(U(P::Mesh, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);

    GLintptr offset = 0;
    for (std::size_t i : order)
    {
        const MeshBatch& b = batches[i];
        const Material& mat = *b.material;
        GpuMesh* gm = Upload(*b.mesh);
        auto count = static_cast<GLsizei>(b.instances.size());
        if (gm)
        {
            glUniform1i(U(P::Mesh, "uShader"), static_cast<int>(mat.Shader()));
            Vector2 tiling = mat.textureScale(), off = mat.textureOffset();
            glUniform4f(U(P::Mesh, "uTiling"), tiling.x, tiling.y, off.x, off.y);
            Color deep = mat.GetColor("_DeepColor");
            glUniform4f(U(P::Mesh, "uDeepColor"), deep.r, deep.g, deep.b, deep.a);
            glUniform1f(U(P::Mesh, "uGloss"), mat.GetFloat("_Glossiness", 0.5f));
            glUniform4f(U(P::Mesh, "uWave"), mat.GetFloat("_WaveHeight", 0.12f), mat.GetFloat("_WaveScale", 1.0f),
                        mat.GetFloat("_WaveSpeed", 1.0f), 0.0f);
            const Texture* tex = mat.GetTexture().get();
            glUniform1i(U(P::Mesh, "uHasTex"), tex ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(tex));
            if (transparent)
            {
                SetBlend(mat.Blend() == BlendMode::Additive);
            }
            glBindVertexArray(gm->vao);
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
            for (GLuint k = 0; k < 5; ++k)
            {
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(offset + static_cast<GLintptr>(k * 4 * sizeof(float))));
            }
            glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
            stats.drawCalls++;
            stats.batches++;
            stats.meshInstances += count;
            stats.triangles += gm->indexCount / 3 * count;
        }
        offset += static_cast<GLintptr>(count) * static_cast<GLintptr>(sizeof(InstanceData));
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawText(const Camera& camera, const Matrix4& view, const Matrix4& viewProj, RenderStats& stats)
{
    struct Item
    {
        TextLabel* label;
        float depth;
    };
    std::vector<Item> items;
    for (TextLabel* l : TextLabel::All())
    {
        if (l->IsActiveAndEnabled() && !l->text.empty() && l->color.a > 0.001f &&
            ((camera.cullingMask >> l->GetGameObject().GetLayer()) & 1))
        {
            items.push_back({l, (view * l->GetTransform().LocalToWorld()[3]).z});
        }
    }
    if (items.empty())
    {
        return;
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    Quaternion camRot = camera.GetTransform().GetRotation();
    // Labels are drawn in depth order across both fonts: consecutive runs of one font share a call.
    struct Run
    {
        int font;
        std::size_t first, count;
        bool depthTest;
    };
    std::vector<Run> runs;
    std::vector<TextVertex>& verts = m_textVerts[0];
    verts.clear();
    for (const Item& it : items)
    {
        TextLabel& l = *it.label;
        const TextLayoutResult& layout = l.Layout();
        Matrix4 m = l.GetTransform().LocalToWorld();
        if (l.billboard)
        {
            Vector3 s = l.GetTransform().GetLossyScale();
            m = glm::translate(Matrix4(1.0f), Vector3(m[3])) * glm::mat4_cast(camRot) * glm::scale(Matrix4(1.0f), s);
        }
        float alpha = l.color.a;
        for (int pass = (l.outlineWidth > 0.0f ? 0 : 1); pass < 2; ++pass)
        {
            for (const GlyphQuad& q : layout.quads)
            {
                int font = q.bold ? 1 : 0;
                if (runs.empty() || runs.back().font != font || runs.back().depthTest != l.depthTest)
                {
                    runs.push_back({font, verts.size(), 0, l.depthTest});
                }
                Color c = pass == 0 ? l.outlineColor : q.color;
                c.a *= alpha;
                float threshold = pass == 0 ? 0.5f - 0.5f * std::clamp(l.outlineWidth, 0.0f, 1.0f) : 0.5f;
                Vector2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
                Vector2 uvs[4] = {
                    {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
                const int order[6] = {0, 1, 2, 0, 2, 3};
                for (int k : order)
                {
                    Vector4 p = m * Vector4(corners[k], pass == 0 ? 0.001f : 0.0f, 1.0f);
                    verts.push_back({{p.x, p.y, p.z}, {uvs[k].x, uvs[k].y}, {c.r, c.g, c.b, c.a}, threshold});
                }
                runs.back().count += 6;
                if (pass == 1)
                {
                    stats.textGlyphs++;
                }
            }
        }
    }
    if (verts.empty())
    {
        return;
    }
    glUseProgram(m_programs[static_cast<std::size_t>(gl::Program::Text)]);
    SetMatrix(U(gl::Program::Text, "uViewProj"), viewProj);
    glUniform1i(U(gl::Program::Text, "uAtlas"), 0);
    GLuint fontTex[2] = {FontTexture(Font::Default()), FontTexture(Font::Bold())};
    glBindVertexArray(m_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(TextVertex)), verts.data(),
                 GL_STREAM_DRAW);
    FloatAttribute<TextVertex>(0, 3, offsetof(TextVertex, pos));
    FloatAttribute<TextVertex>(1, 2, offsetof(TextVertex, uv));
    FloatAttribute<TextVertex>(2, 4, offsetof(TextVertex, color));
    FloatAttribute<TextVertex>(3, 1, offsetof(TextVertex, threshold));
    SetBlend(false);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& r : runs)
    {
        if (r.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, fontTex[r.font]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        stats.drawCalls++;
    }
    glEnable(GL_DEPTH_TEST);
    glDisableVertexAttribArray(3);
    glBindVertexArray(0);
}

void GlRenderBackend::DrawParticles(const Camera& camera, const Matrix4& viewProj, RenderStats& stats)
{
    m_particleVerts[0].clear();
    m_particleVerts[1].clear();
    Vector3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
    for (ParticleSystem* ps : ParticleSystem::All())
    {
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0 ||
            ((camera.cullingMask >> ps->GetGameObject().GetLayer()) & 1) == 0)
        {
            continue;
        }
        auto& out = m_particleVerts[ps->additive ? 1 : 0];
        float sprite = static_cast<float>(ps->sprite);
        for (const Particle& p : ps->Particles())
        {
            Vector3 c = ps->WorldPosition(p);
            float half = ps->CurrentSize(p) * 0.5f;
            Color col = ps->CurrentColor(p);
            float a = p.rotation * Mathf::Deg2Rad;
            Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
            Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
            Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            Vector2 uvs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order)
            {
                out.push_back({{corners[k].x, corners[k].y, corners[k].z},
                               {uvs[k].x, uvs[k].y, sprite},
                               {col.r, col.g, col.b, col.a}});
            }
            stats.particles++;
        }
    }
    if (m_particleVerts[0].empty() && m_particleVerts[1].empty())
    {
        return;
    }
    glUseProgram(m_programs[static_cast<std::size_t>(gl::Program::Particle)]);
    SetMatrix(U(gl::Program::Particle, "uViewProj"), viewProj);
    glBindVertexArray(m_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    for (int pass = 0; pass < 2; ++pass)
    {
        auto& verts = m_particleVerts[pass];
        if (verts.empty())
        {
            continue;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
                     GL_STREAM_DRAW);
        FloatAttribute<ParticleVertex>(0, 3, offsetof(ParticleVertex, pos));
        FloatAttribute<ParticleVertex>(1, 3, offsetof(ParticleVertex, uv));
        FloatAttribute<ParticleVertex>(2, 4, offsetof(ParticleVertex, color));
        SetBlend(pass == 1);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        stats.drawCalls++;
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawUi(Target& target, RenderStats& stats)
{
    m_ui.Clear();
    UiBatcher::Build(m_ui);
    DrawUiBatch(target, stats);
}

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
    for (const UiDrawRange& r : m_ui.ranges)
    {
        if (r.count == 0)
        {
            continue;
        }
        glUniform2f(U(gl::Program::Ui, "uCanvasSize"), r.canvasSize.x, r.canvasSize.y);
        glBindTexture(GL_TEXTURE_2D, r.font ? FontTexture(*r.font) : TextureFor(r.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        stats.drawCalls++;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

} // namespace

std::unique_ptr<RenderBackend> CreateGlRenderBackend(const RendererSettings& settings, std::string& why)
{
    auto backend = std::make_unique<GlRenderBackend>(settings);
    if (!backend->Init(why))
    {
        return nullptr;
    }
    return backend;
}

} // namespace engine
