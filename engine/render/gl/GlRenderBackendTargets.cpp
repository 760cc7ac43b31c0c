// The OpenGL backend's pictures: making and freeing a target (a multisampled picture and its
// resolved texture), binding it for drawing, resolving it and reading its pixels back top-down.
#include "detail/GlRenderBackend.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace engine::gl
{

// Deletes whatever the target holds, skipping names that are 0, so an empty or half-built target
// may be passed. The final reset also clears size, sample count and the drawn flag, so nothing
// refers to the deleted objects.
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

// Leaves a target that already fits untouched; otherwise it destroys and rebuilds it, and the old
// picture is lost. On a rebuild framebuffer 0 ends up bound, so call BindTargetForDrawing before
// drawing.
void GlRenderBackend::EnsureTarget(Target& t, int w, int h, int samples)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Requests of 0 or 1 become 0, and 8 on a driver limited to 4 becomes 4. Clamping comes before
    // the comparison, or a request above the limit would rebuild the target on every call.
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (t.fbo && t.width == w && t.height == h && t.samples == samples)
    {
        return;
    }
    DestroyTarget(t);
    // These are set after DestroyTarget because it resets the whole struct.
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The resolved framebuffer has its own depth buffer because drawing goes straight to it when
    // there is no multisampled one.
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
            // Zeroed names make BindTargetForDrawing and Resolve fall back to t.fbo. t.samples
            // keeps the requested count, so the next call with the same arguments returns early
            // and does not retry and warn again.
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

// Copies the multisampled color into t.color; depth is not copied. It must run after drawing and
// before t.color is sampled or read. Without a multisampled framebuffer the drawing already went
// there.
void GlRenderBackend::Resolve(const Target& t)
{
    if (!t.msFbo)
    {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    // Source and destination rectangles are the same size, as GL requires when resolving samples.
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns an empty image for a target that was never built or drawn. It reads t.fbo, so
// multisampled drawing shows up only once Resolve has run.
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
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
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

} // namespace engine::gl
