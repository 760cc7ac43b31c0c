// The OpenGL backend's streamed passes: world-space text labels (outline then fill, in depth order,
// one call per run of one font) and particles (alpha-blended, then additive), rebuilt every frame.
#include "detail/GlRenderBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace engine::gl
{

// Collects the labels this camera can see, turns them into world-space triangles on the CPU,
// uploads them in one buffer and draws that buffer run by run. Both early returns come before any
// GL state is touched.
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
        // The label's layer picks one bit of the culling mask: layer 3 is visible when bit 3 is
        // set.
        if (l->IsActiveAndEnabled() && !l->text.empty() && l->color.a > 0.001f &&
            ((camera.cullingMask >> l->GetGameObject().GetLayer()) & 1))
        {
            // Column 3 of the matrix is the label's world position, so depth is the view-space z
            // of its origin. A label is sorted as a whole, not per glyph.
            items.push_back({l, (view * l->GetTransform().LocalToWorld()[3]).z});
        }
    }
    if (items.empty())
    {
        return;
    }
    // Labels are blended, so their order shows. Larger view-space z goes first, which is far to
    // near where z grows away from the camera.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    Quaternion camRot = camera.GetTransform().GetRotation();
    // Labels are drawn in depth order across both fonts: consecutive runs of one font share a call.
    struct Run
    {
        // Index into fontTex below: 0 is the default font, 1 the bold one.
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
            // A billboard keeps its world position and scale but takes the camera's rotation in
            // place of its own.
            m = glm::translate(Matrix4(1.0f), Vector3(m[3])) * glm::mat4_cast(camRot) * glm::scale(Matrix4(1.0f), s);
        }
        float alpha = l.color.a;
        // Pass 0 is the outline and pass 1 the fill, so the fill blends over the outline. Without
        // an outline the loop starts at 1.
        for (int pass = (l.outlineWidth > 0.0f ? 0 : 1); pass < 2; ++pass)
        {
            for (const GlyphQuad& q : layout.quads)
            {
                int font = q.bold ? 1 : 0;
                // A run ends when the font or the depth test changes. Two regular quads followed
                // by a bold one give the runs (first 0, count 12) and (first 12, count 6).
                if (runs.empty() || runs.back().font != font || runs.back().depthTest != l.depthTest)
                {
                    runs.push_back({font, verts.size(), 0, l.depthTest});
                }
                Color c = pass == 0 ? l.outlineColor : q.color;
                c.a *= alpha;
                // A lower threshold accepts more of the atlas field, so the glyph grows outwards.
                // An outline width of 0.5 gives 0.25 and a width of 1 gives 0, while the fill
                // stays at 0.5.
                float threshold = pass == 0 ? 0.5f - 0.5f * std::clamp(l.outlineWidth, 0.0f, 1.0f) : 0.5f;
                Vector2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
                // V is flipped against the corners: the min.y corners take uvMax.y. The values are
                // in atlas pixels, and the fragment shader divides them by the atlas size.
                Vector2 uvs[4] = {
                    {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
                const int order[6] = {0, 1, 2, 0, 2, 3};
                for (int k : order)
                {
                    // The small offset along local z keeps outline and fill from lying in the same
                    // plane.
                    Vector4 p = m * Vector4(corners[k], pass == 0 ? 0.001f : 0.0f, 1.0f);
                    verts.push_back({{p.x, p.y, p.z}, {uvs[k].x, uvs[k].y}, {c.r, c.g, c.b, c.a}, threshold});
                }
                runs.back().count += 6;
                // Counting only the fill keeps an outlined glyph from being counted twice.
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
    // The stream vertex array is shared with the particles, whose layout differs, so each pass
    // sets its attributes again after binding.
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
    // Particles use only locations 0 to 2 of the shared vertex array. Left enabled, location 3
    // would go on reading with the text layout.
    glDisableVertexAttribArray(3);
    glBindVertexArray(0);
}

// Builds a camera-facing quad per particle on the CPU, sorted into two lists: 0 for alpha-blended
// systems and 1 for additive ones. Each list that isn't empty becomes one draw call.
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
        // The sprite kind travels as the third uv component, where the fragment shader tells kinds
        // apart by comparing with 0.5 and 1.5.
        float sprite = static_cast<float>(ps->sprite);
        for (const Particle& p : ps->Particles())
        {
            Vector3 c = ps->WorldPosition(p);
            float half = ps->CurrentSize(p) * 0.5f;
            Color col = ps->CurrentColor(p);
            float a = p.rotation * Mathf::Deg2Rad;
            // The camera's axes are turned by the particle's angle and scaled to half its size. At
            // 90 degrees r points along up and u along minus right, so the quad spins in the view
            // plane.
            Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
            Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
            Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            // Running from -1 to 1 puts zero at the centre, so the shader can use the length as a
            // radius: 1 at the edge midpoints, about 1.41 at the corners.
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
    // Both passes refill the same buffer, so each must draw before the next upload. Pass 1
    // switches to additive blending.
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

} // namespace engine::gl
