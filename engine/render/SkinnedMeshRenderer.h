// Draws a figure of rigid parts that move on bones. The bones are held by the renderer itself, not
// by objects: each has a parent (an earlier bone, or the object), a local position, rotation and
// scale, and may carry one mesh, drawn with the renderer's material where its chain of bones puts
// it under the object. A posed figure is then one object however many parts it has: whatever poses
// it writes the bones here (or leaves them to be written when read), and only the batch builder
// composes them with the object's world matrix, in the frames that are drawn. Enabled renderers
// on active objects are listed for that walk; the component itself never calls a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Mesh;
class Transform;

/// One bone: where it stands in its parent's space and the part it carries.
struct SkinBone
{
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localPosition{0.0f};
    Vector3 localScale{1.0f};
    int parent = -1;            ///< an earlier bone, or -1: the object itself
    const Mesh* mesh = nullptr; ///< the part drawn at the bone (null: a joint only)
};

class SkinnedMeshRenderer;

/// Writes a skin's bones when they are next read (see SkinnedMeshRenderer::PoseWhenRead).
class SkinPoser
{
public:
    /// Writes the bones of `skin`, which asked for them now.
    virtual void PoseBones(SkinnedMeshRenderer& skin) = 0;

protected:
    ~SkinPoser() = default;
};

/// What the batch builder needs of one listed renderer, kept in step with it.
struct SkinDrawEntry
{
    const SkinnedMeshRenderer* renderer = nullptr;
    const Transform* transform = nullptr; ///< the object's transform (it never changes)
    std::uint32_t layerBit = 1;           ///< 1 << the object's layer
};

class SkinnedMeshRenderer : public Component
{
public:
    ~SkinnedMeshRenderer() override;

    /// A new bone under `parent` (an earlier bone, or -1 for the object) at `localPosition`,
    /// carrying `mesh` (null: none). Returns its index, or -1 when `parent` is not an earlier bone.
    int AddBone(int parent, const Vector3& localPosition, std::shared_ptr<Mesh> mesh = nullptr);
    int BoneCount() const { return static_cast<int>(m_bones.size()); }
    /// Bone `index` (which must be below BoneCount()).
    const SkinBone& Bone(int index) const
    {
        TakePose();
        return m_bones[static_cast<std::size_t>(index)];
    }
    const std::vector<SkinBone>& Bones() const
    {
        TakePose();
        return m_bones;
    }
    void SetBoneLocalPosition(int index, const Vector3& position);
    void SetBoneLocalRotation(int index, const Quaternion& rotation);
    void SetBoneLocalScale(int index, const Vector3& scale);
    /// Every bone's matrix in world space when the object's is `objectToWorld`, in bone order, into
    /// `out` (resized to BoneCount()). Composed as the transform hierarchy composes its matrices.
    void BonesToWorld(const Matrix4& objectToWorld, std::vector<Matrix4>& out) const;

    /// Leaves the bones to `poser` until they are next read or written (Bone, Bones, BonesToWorld,
    /// SetBone...), which has the poser write them first. A figure posed every frame then writes
    /// its bones only in the frames that draw it, where they are read, and a run that draws nothing
    /// never writes them. A poser already due writes its pose before another (or null) takes its
    /// place. A poser that goes while due takes its pose first (TakePose).
    void PoseWhenRead(SkinPoser* poser);
    /// The poser due, if any, writes the bones now.
    void TakePose() const
    {
        if (m_poser)
        {
            TakeDuePose();
        }
    }

    /// The material shared with other renderers.
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_shared; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material instance (made from the shared one on first call).
    Material& GetMaterial();
    /// True once GetMaterial made an instance.
    bool HasMaterialInstance() const { return m_instanced; }
    /// The material drawn: the instance if any, else the shared one (may be null).
    const Material* ActiveMaterial() const { return m_shared.get(); }

    void OnEnable() override;
    void OnDisable() override;

    /// What the walk reads of every enabled renderer on an active object (unordered), with the
    /// objects' layers brought up to date first (one pass when a layer changed since, none otherwise).
    static const std::vector<SkinDrawEntry>& DrawEntries();

private:
    bool ValidBone(int index) const;
    void TakeDuePose() const;

    std::vector<SkinBone> m_bones;
    std::vector<std::shared_ptr<Mesh>> m_meshes; ///< keeps the bones' meshes alive
    std::shared_ptr<Material> m_shared;
    /// The poser whose pose the bones are still to take; the bones are what it last wrote until
    /// then, so reading them, even through a const renderer, first has it write them.
    mutable SkinPoser* m_poser = nullptr;
    bool m_instanced = false;
    int m_listIndex = -1;
};

} // namespace engine
