// Layers (0..31, the GameObject's layer) and masks of them, with a name for each layer. The names
// are process-wide settings, seeded with the engine's built-in layers; nothing here knows physics.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{

struct LayerMask
{
    std::uint32_t value = 0xFFFFFFFFu; ///< bit n set = layer n included

    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNothing = 0u;
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    /// True when `layer` (0..31) is in the mask; false for layers outside 0..31.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;

    /// The mask of one layer (0 for a layer outside 0..31).
    static constexpr LayerMask OfLayer(int layer)
    {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(0u);
    }
    /// The mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of `layer`, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Names a layer (layers 0..31; "" clears the name). Returns false, with a log line, otherwise.
    static bool SetLayerName(int layer, std::string name);
};

} // namespace engine
