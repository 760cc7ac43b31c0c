/*
 * Translates between layer names, layer numbers and bit masks through one process-wide table of 32
 * names. Lookups read the table on each call, so a rename through SetLayerName affects later masks
 * but not ones already built.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <array>

namespace engine
{
namespace
{
std::array<std::string, 32>& Names()
{
    // Built on the first call, so it is ready even for callers running during static
    // initialisation.
    static std::array<std::string, 32> names = []
    {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    std::uint32_t bits = 0;
    for (std::string_view name : names)
    {
        const int layer = NameToLayer(name);
        if (layer < 0)
        {
            Log::Warning("LayerMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // Layers 2 and 5 give 0x24; a repeated name sets the same bit again.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers hold "", so an empty name would otherwise match the first of them, initially
    // layer 3.
    if (name.empty())
    {
        return -1;
    }
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
    {
        if (names[i] == name)
        {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    return layer >= 0 && layer < kLayerCount ? Names()[layer] : std::string();
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is outside 0..31; name '" + name + "' not set");
        return false;
    }
    Names()[layer] = std::move(name);
    return true;
}

} // namespace engine
