/*
 * Stores named colours and floats in sorted maps and derives two cached values: the tint of an
 * instance and the signature that tells which materials can be batched. Setters raise the version
 * and drop the caches their value feeds; the next InstanceColor or BatchSignature call rebuilds
 * them. Those caches are mutable, so even these const calls write to the material.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

#include <cstring>
#include <functional>

namespace engine
{

Material::Material(ShaderKind shader, const Color& color) : m_shader(shader) { SetColor("_Color", color); }

std::shared_ptr<Material> Material::Clone() const
{
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    // The copied tint stays valid because the colours are the same; the texture is shared, not
    // duplicated.
    copy->Touch();
    return copy;
}

Color Material::GetColor(const std::string& property) const
{
    auto it = m_colors.find(property);
    return it == m_colors.end() ? Color::White() : it->second;
}

void Material::SetColor(const std::string& property, const Color& c)
{
    m_colors[property] = c;
    ++m_version;
    m_tintValid = false;
    if (property != "_Color")
    {
        m_signatureValid = false;
    }
}

float Material::GetFloat(const std::string& property, float fallback) const
{
    auto it = m_floats.find(property);
    if (it != m_floats.end())
    {
        return it->second;
    }
    // An unset "_Alpha" ignores the fallback: GetFloat("_Alpha", 0.0f) still gives 1.
    return property == "_Alpha" ? 1.0f : fallback;
}

void Material::SetFloat(const std::string& property, float v)
{
    m_floats[property] = v;
    ++m_version;
    m_tintValid = false;
    if (property != "_Alpha")
    {
        m_signatureValid = false;
    }
}

bool Material::HasProperty(const std::string& property) const
{
    return m_colors.count(property) > 0 || m_floats.count(property) > 0;
}

Color Material::InstanceColor() const
{
    if (!m_tintValid)
    {
        m_tint = GetColor("_Color");
        // A colour alpha of 0.5 with "_Alpha" 0.5 gives 0.25.
        m_tint.a *= GetFloat("_Alpha", 1.0f);
        m_tintValid = true;
    }
    return m_tint;
}

std::size_t Material::BatchSignature() const
{
    if (m_signatureValid)
    {
        return m_signature;
    }
    // Xor then multiply makes the order count, and the sorted maps give the same order however the
    // properties were set. "_Color" and "_Alpha" are skipped below, which is why setting them
    // keeps the cached signature.
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixFloat = [&](float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    };
    mix(static_cast<std::size_t>(m_shader));
    mix(static_cast<std::size_t>(m_queue));
    mix(static_cast<std::size_t>(m_blend));
    mix(m_texture ? static_cast<std::size_t>(m_texture->Id()) : 0);
    mixFloat(m_tiling.x);
    mixFloat(m_tiling.y);
    mixFloat(m_offset.x);
    mixFloat(m_offset.y);
    for (const auto& [key, c] : m_colors)
    {
        if (key == "_Color")
        {
            continue;
        }
        mix(std::hash<std::string>{}(key));
        mixFloat(c.r);
        mixFloat(c.g);
        mixFloat(c.b);
        mixFloat(c.a);
    }
    for (const auto& [key, f] : m_floats)
    {
        if (key == "_Alpha")
        {
            continue;
        }
        mix(std::hash<std::string>{}(key));
        mixFloat(f);
    }
    m_signature = h;
    m_signatureValid = true;
    return h;
}

} // namespace engine
