// The OpenGL backend's frame: every camera in order into its picture (sky, opaque batches,
// transparent batches, then the streamed passes), the interface, and the copy to the window.
// Mesh renderers that share a mesh and a material signature are drawn as one instanced call.
#include "detail/GlRenderBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine::gl
{

// Draws a whole frame: Render sorts the enabled cameras, gives each its target and calls
// DrawCamera, then lays the interface over the screen picture and optionally copies it to the
// window. DrawCamera clears, builds the camera's batches once and draws them in two DrawBatches
// passes, opaque before transparent, followed by text and particles. The methods share GL state
// and the instance buffer, so the order of calls matters: m_builder holds one camera's batches at
// a time, and a target is resolved only after its last draw.
void GlRenderBackend::Render(RenderStats& stats)
{
    stats = {};
    FreeReleased();
    // Clamped so that a window of zero size still gets a valid 1 by 1 target.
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
    // A texture camera at depth 5 runs before a screen camera at depth -1. The sort is stable, so
    // cameras of equal depth keep their order from AllCameras.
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
            // The first use of a texture id inserts an empty Target. Pointers into an
            // unordered_map survive later inserts.
            target = &m_textureTargets[cam->targetTexture->Id()];
            EnsureTarget(*target, cam->targetTexture->Width(), cam->targetTexture->Height(), m_settings.msaaSamples);
        }
        else
        {
            // Set by any camera that draws to the screen, whatever its clear flags.
            screenCleared = true;
        }
        DrawCamera(*cam, *target, stats);
        DrawCameraUi(*cam, *target, stats);
        if (target != &m_screen)
        {
            // Resolved before the next camera runs, so the finished picture is there for cameras
            // later in the order.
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
    // Has to follow DrawUi, or the resolved picture that Capture and the window copy read would
    // lack the interface.
    Resolve(m_screen);
    m_screen.drawn = true;

    if (m_settings.presentToWindow)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so nothing is scaled. Framebuffer 0 is the
        // window's own; swapping its buffers is left to the caller.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderBackend::DrawCamera(const Camera& camera, Target& target, RenderStats& stats)
{
    BindTargetForDrawing(target);
    // glClear obeys the write masks, so a mask left off by earlier drawing would make the clears
    // below do nothing.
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
        // With the depth test off GL writes no depth either, so the sky leaves the cleared depth
        // at its far value and all later geometry can cover it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(m_programs[static_cast<std::size_t>(gl::Program::Sky)]);
        SetColor3(U(gl::Program::Sky, "uTop"), rs.skyTop);
        SetColor3(U(gl::Program::Sky, "uHorizon"), rs.skyHorizon);
        // The core profile needs a vertex array bound for any draw, even this one, which feeds no
        // attributes: the shader makes its three vertices itself.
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
    // Must come before both DrawBatches calls, which read their order and batches from m_builder.
    m_builder.Build(camera);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(false, camera, viewProj, stats);

    SetBlend(false);
    // Transparent surfaces are still tested against opaque depth but write none, so they don't cut
    // holes in one another.
    glDepthMask(GL_FALSE);
    DrawBatches(true, camera, viewProj, stats);
    DrawText(camera, view, viewProj, stats);
    DrawParticles(camera, viewProj, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Packs the instances of one pass into a single buffer, then draws each batch from its own slice
// of it. The upload loop and the draw loop walk `order` the same way, which is what keeps the
// slices matched to their batches.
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
        // Doubling keeps regrowth rare: from 1000 bytes, a need of 1200 gives 2000, while a need
        // of 5000 gives 5000.
        m_instanceCapacity = std::max<GLsizeiptr>(bytes, m_instanceCapacity * 2);
    }
    // Asking for new storage on each pass lets the driver keep the old contents for draws still in
    // flight, rather than wait for them before the writes below.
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
    // Intensity is folded into the colour here: red 0.5 at intensity 2 reaches the shader as 1.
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
                // Set per batch, as alpha-blended and additive materials can alternate in the
                // sorted order. The opaque pass skips this and keeps blending off.
                SetBlend(mat.Blend() == BlendMode::Additive);
            }
            glBindVertexArray(gm->vao);
            // The vertex array doesn't remember this binding and Upload may have changed it; the
            // pointer calls below take whichever buffer is bound.
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
            for (GLuint k = 0; k < 5; ++k)
            {
                // Five vec4 attributes at locations 4 to 8, at bytes 0, 16, 32, 48 and 64 of an
                // instance. GL 3.3 has no base instance for draws, so the pointers are moved to
                // the batch's slice instead.
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(offset + static_cast<GLintptr>(k * 4 * sizeof(float))));
            }
            glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
            stats.drawCalls++;
            stats.batches++;
            stats.meshInstances += count;
            // A mesh of 36 indices drawn 10 times counts as 120 triangles.
            stats.triangles += gm->indexCount / 3 * count;
        }
        // Advances even when the mesh was skipped, since its instances were uploaded too. After
        // batches of 3 and 2 instances, the next slice starts at instance 5.
        offset += static_cast<GLintptr>(count) * static_cast<GLintptr>(sizeof(InstanceData));
    }
    // Keeps a later index buffer binding from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

} // namespace engine::gl
