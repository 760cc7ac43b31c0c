// Gathers what one camera sees into instanced batches: every enabled MeshRenderer on a layer the
// camera draws, and every part of every SkinnedMeshRenderer there, is grouped by mesh and material
// signature, with its world matrix and tint, and transparent batches are sorted back to front. It
// walks the renderers' draw entries (one array each), their transforms and the skinned renderers'
// bones, never their objects. CPU work only, shared by the OpenGL backend and the benchmarks; it
// never calls a graphics API.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/BackToFront.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine
{

class Camera;
class Material;
class Mesh;

/// One instance as the GPU reads it: a column-major world matrix and a tint.
struct InstanceData
{
    float model[16];
    float color[4];
};

struct MeshBatch
{
    const Mesh* mesh = nullptr;         ///< null when the batch is unused this frame
    const Material* material = nullptr; ///< the last renderer's (all share its signature)
    std::vector<InstanceData> instances;
    std::vector<float> depths; ///< view depth per instance (transparent only)
    float sortDepth = 0.0f;
    bool transparent = false;
};

class BatchBuilder
{
public:
    /// Rebuilds the batches for `camera` (reusing storage from earlier frames).
    void Build(const Camera& camera);
    /// Batches drawn in a pass, in drawing order: opaque as gathered, transparent back to front.
    const std::vector<std::size_t>& Order(bool transparent);
    const std::vector<MeshBatch>& Batches() const { return m_batches; }
    /// Instances gathered by the last Build.
    std::size_t InstanceCount() const { return m_instances; }

private:
    struct Key
    {
        std::uint64_t mesh;
        std::size_t signature;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>{}(k.mesh) * 31u ^ k.signature; }
    };
    /// A mesh and material met this frame and the batch they go to.
    struct Recent
    {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        std::size_t batch = 0;
    };
    static constexpr std::size_t kRecentSlots = 64;
    static std::size_t RecentSlot(const Mesh* mesh, const Material* material);
    /// One instance of `mesh` drawn with `material` at world matrix `m`, into its batch.
    void Add(const Mesh* mesh, const Material* material, const Matrix4& m, const Matrix4& view);

    std::unordered_map<Key, std::size_t, KeyHash> m_index;
    std::array<Recent, kRecentSlots> m_recent{};
    std::vector<MeshBatch> m_batches;
    std::vector<std::size_t> m_order;
    std::vector<std::uint32_t> m_sortOrder;
    BackToFrontScratch m_sortScratch;
    std::vector<InstanceData> m_instanceScratch;
    std::vector<Matrix4> m_boneScratch;       ///< one skinned renderer's bones in world space
    const Material* m_lastMaterial = nullptr; ///< the material of the instance added last
    Color m_tint;
    bool m_transparent = false;
    std::size_t m_instances = 0;
};

} // namespace engine
