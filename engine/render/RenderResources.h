// The link between CPU-side render resources (meshes, textures, render textures) and whichever
// backend holds their GPU copies: resources announce here when they die, and the backend drains
// the list once a frame to free what it uploaded. Never touches a graphics API itself.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::RenderResources
{

enum class Kind
{
    Mesh,
    Texture,
    RenderTexture
};

struct Released
{
    Kind kind;
    std::uint64_t id;
};

/// Records that the resource `id` of `kind` is gone (called from destructors).
void NotifyReleased(Kind kind, std::uint64_t id);
/// Hands over and forgets everything released since the last call.
std::vector<Released> TakeReleased();
/// Stops recording (the backend that drained the list is gone) and forgets what was recorded.
void StopTracking();
/// Fresh id for a new resource (unique for the run).
std::uint64_t NextId();

} // namespace engine::RenderResources
