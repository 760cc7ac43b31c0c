// The OpenGL backend's resources: meshes and textures uploaded on first use and again when their
// version changes, font atlases, and freeing what the engine has released since the last frame.
#include "detail/GlRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Texture.h"

#include <cstring>

namespace engine::gl
{

// Takes the released list once and looks each id up in the map for its kind. An id with no entry
// is skipped, so a resource that was released without ever being uploaded costs nothing here. The
// GL delete calls need this backend's context to be current.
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
                // The GL names are read through the iterator, so the entry can be erased only
                // after they have been deleted.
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
            // Every kind other than Mesh and Texture lands in this branch and is treated as a
            // texture target.
            DestroyTarget(it->second);
            m_textureTargets.erase(it);
        }
    }
}

// Returns the GPU copy of the mesh, or nullptr when there is nothing to draw. The map entry is
// created on first sight and its GL objects are kept across versions; only the buffer contents are
// replaced.
GpuMesh* GlRenderBackend::Upload(const Mesh& mesh)
{
    GpuMesh& g = m_meshes[mesh.Id()];
    if (g.version == mesh.Version())
    {
        return g.indexCount > 0 ? &g : nullptr;
    }
    // The version is stored before validation, so a rejected mesh is remembered with indexCount 0.
    // Later calls return nullptr from the check above, and the warning appears once per version
    // instead of once per draw.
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
    // Normals are used only when there is one for each position; otherwise all of them point up.
    // UVs and colors are filled in per vertex instead: with 4 positions and 2 uvs, vertices 2 and
    // 3 get (0, 0).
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
    // The index buffer binding is stored in the vertex array, so it has to be made while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Locations 0 to 3 must match the inputs of the mesh vertex shader.
    FloatAttribute<MeshVertex>(0, 3, offsetof(MeshVertex, pos));
    FloatAttribute<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    FloatAttribute<MeshVertex>(2, 2, offsetof(MeshVertex, uv));
    FloatAttribute<MeshVertex>(3, 4, offsetof(MeshVertex, color));
    // Per-instance attributes read the shared instance buffer; offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // Locations 4 to 7 are the columns of the model matrix and 8 is the instance color. A divisor
    // of 1 advances them once per instance, not once per vertex.
    for (GLuint k = 0; k < 5; ++k)
    {
        glEnableVertexAttribArray(4 + k);
        glVertexAttribDivisor(4 + k, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return g.indexCount > 0 ? &g : nullptr;
}

// A null or empty texture yields m_white, so callers have a name to bind either way. An upload
// leaves the texture bound on whichever unit is active.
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
        // The smaller levels are derived from level 0, so this must follow each upload of it.
        if (texture->mipmaps)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        // A mipmap filter on a texture without a full chain makes it incomplete, so those filters
        // are chosen only when mipmaps were generated.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                         : (linear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Filter, wrap and mipmap settings are read only during an upload, so a change to them
        // takes effect when the version changes too.
        g.version = texture->Version();
    }
    return g.tex;
}

// Atlases share m_textures with ordinary textures, so a font and a texture must not have the same
// id.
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
        // Atlas rows are one byte per texel with no padding. With the default alignment of 4, a
        // row 5 texels wide would be read as 8 bytes and the glyphs would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.AtlasPixels().data());
        // There are no mipmaps here, so the default minifying filter would leave the atlas
        // incomplete. Linear filtering also blends the stored values between texels, which gives
        // the text shader a smooth edge to threshold.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = font.Version();
    }
    return g.tex;
}

} // namespace engine::gl
