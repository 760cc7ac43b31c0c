// A material: which shading model draws a mesh, whether it is opaque or transparent, and named
// properties ("_Color", "_DeepColor", "_Alpha", "_Glossiness", ...), one texture with its tiling
// and offset. Renderers share a material or take their own instance (MeshRenderer::GetMaterial).
// Plain data: the renderer batches objects whose materials differ only in "_Color"/"_Alpha".
#pragma once

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine
{

class Texture;

/// The shading model.
enum class ShaderKind
{
    Lit,   ///< diffuse + soft specular from the directional light, plus ambient
    Unlit, ///< flat colour (× texture)
    Water, ///< "_Color" shallow to "_DeepColor" deep, gentle vertex waves, sparkle
    Toon   ///< two-band lit, bright casual look
};

/// When it is drawn.
enum class RenderQueue
{
    Opaque,     ///< depth-tested and written, front to back
    Transparent ///< blended after the opaque pass, back to front, no depth write
};

enum class BlendMode
{
    Alpha,
    Additive
};

class Material
{
public:
    Material() = default;
    explicit Material(ShaderKind shader, const Color& color = Color::White());
    /// A copy with its own properties (an instance).
    std::shared_ptr<Material> Clone() const;

    std::string name;

    ShaderKind Shader() const { return m_shader; }
    void SetShader(ShaderKind s)
    {
        m_shader = s;
        Touch();
    }
    RenderQueue Queue() const { return m_queue; }
    void SetQueue(RenderQueue q)
    {
        m_queue = q;
        Touch();
    }
    BlendMode Blend() const { return m_blend; }
    void SetBlend(BlendMode b)
    {
        m_blend = b;
        Touch();
    }

    /// "_Color" (white by default).
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    /// A named colour property; white when it was never set.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& c);
    /// A named float property; `fallback` when it was never set ("_Alpha" defaults to 1).
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetFloat(const std::string& property, float v);
    bool HasProperty(const std::string& property) const;

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture)
    {
        m_texture = std::move(texture);
        Touch();
    }
    Vector2 textureScale() const { return m_tiling; }
    void SetTextureScale(const Vector2& tiling)
    {
        m_tiling = tiling;
        Touch();
    }
    Vector2 textureOffset() const { return m_offset; }
    void SetTextureOffset(const Vector2& offset)
    {
        m_offset = offset;
        Touch();
    }

    /// The colour an instance is tinted with: "_Color" with its alpha times "_Alpha".
    Color InstanceColor() const;
    /// Same for every material that draws alike apart from "_Color"/"_Alpha" (cached).
    std::size_t BatchSignature() const;
    /// Changes on every edit.
    std::uint64_t Version() const { return m_version; }

private:
    void Touch()
    {
        ++m_version;
        m_signatureValid = false;
    }

    ShaderKind m_shader = ShaderKind::Lit;
    RenderQueue m_queue = RenderQueue::Opaque;
    BlendMode m_blend = BlendMode::Alpha;
    std::map<std::string, Color> m_colors;
    std::map<std::string, float> m_floats;
    std::shared_ptr<Texture> m_texture;
    Vector2 m_tiling{1, 1};
    Vector2 m_offset{0, 0};
    std::uint64_t m_version = 1;
    mutable std::size_t m_signature = 0;
    mutable bool m_signatureValid = false;
    mutable Color m_tint;
    mutable bool m_tintValid = false;
};

} // namespace engine
