// The OpenGL 3.3 core backend's context and state: finding the current context, building the
// programs and the shared buffers, tearing everything down, the uniform cache and blending. The
// rest of the class is in the other GlRenderBackend*.cpp files; see detail/GlRenderBackend.h.
#include "detail/GlRenderBackend.h"

#include "engine/render/RenderResources.h"

#include <dlfcn.h>
#include <epoxy/egl.h>

namespace engine::gl
{

// Brings the OpenGL backend up and down and holds the state helpers its drawing uses.
// CreateGlRenderBackend constructs the object and runs Init, which stops at the first failure with
// a reason in `why`, so the caller gets a ready backend or null. Init must succeed before drawing,
// since it fills the program table and shared buffers. The destructor checks for a context again
// before it deletes anything.
bool HasCurrentContext()
{
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT)
    {
        return true;
    }
    // A GLX context (SDL on X11): ask libGLX/libGL without pulling in X11 headers.
    for (const char* lib : {"libGLX.so.0", "libGL.so.1"})
    {
        // RTLD_NOLOAD yields a handle only if the process has already loaded the library. It still
        // takes a reference, which the dlclose below gives back.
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

// Asks the driver once per program and name, then answers from the cache. A name the linked
// program lacks is cached as -1, which the glUniform calls ignore.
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
    // epoxy packs the version as major times ten plus minor, so 3.3 is 33 and a 2.1 context gives
    // 21.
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
        // The loop index is the Program value, which is what lets the enum index m_programs.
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
    // The default minifying filter expects mipmaps; with only one level the texture would be
    // incomplete.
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
    // Each pointer call records the array buffer bound at that moment, so m_uiVbo must be bound
    // first.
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
    // Comes before the context check so that it also happens on the early return.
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
    // After an Init that failed half way some names are still 0, which the glDelete calls ignore.
    glDeleteTextures(1, &m_white);
    GLuint vaos[3] = {m_emptyVao, m_streamVao, m_uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[3] = {m_instanceVbo, m_streamVbo, m_uiVbo};
    glDeleteBuffers(3, bufs);
}

void GlRenderBackend::SetBlend(bool additive)
{
    glEnable(GL_BLEND);
    if (additive)
    {
        // Adds to the picture and keeps its alpha: 0.5 at alpha 0.5 over 0.2 gives 0.45.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    else
    {
        // The same input gives 0.35 here. GL_ONE for source alpha lets coverage build up: 0.5 over
        // 0.5 gives 0.75, not 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

} // namespace engine::gl

namespace engine
{

std::unique_ptr<RenderBackend> CreateGlRenderBackend(const RendererSettings& settings, std::string& why)
{
    auto backend = std::make_unique<gl::GlRenderBackend>(settings);
    if (!backend->Init(why))
    {
        return nullptr;
    }
    return backend;
}

} // namespace engine
